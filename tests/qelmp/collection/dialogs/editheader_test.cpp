// The station header editor: each field checked on its own, the number of
// changed fields as the result.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "qelmp/collection/dialogs/editheaderdlg.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

// Checks the station header editor by opening it on a known header, changing widgets and pressing
// OK or Cancel. Both the stored header and the count of changed fields in DlgParamBlock.result are
// compared. The dialog finds its station through DlgParamBlock.ptr1, which has to be set before it
// is constructed. Most cases sit in a table and each runs on a fresh station, so no edit carries
// over to the next.
StationHeader sampleHeader() {
  StationHeader h;
  setHeaderText(h.cruise, sizeof h.cruise, "A10");
  setHeaderText(h.station, sizeof h.station, "17");
  setHeaderText(h.type, sizeof h.type, "B");
  h.lon = 329.123456f;  // more digits than "%g" shows
  h.lat = -12.5f;
  h.bottomDepth = 4123.75f;
  h.month = 3;
  h.day = 9;
  h.year = 1993;
  h.hour = 14;
  h.minute = 5;
  return h;
}

// One table case: change acts on the open dialog, changed is the result expected after OK, and
// check looks at the stored header. check may be null when the count says enough.
struct Edit {
  const char* what;
  std::function<void(editheaderDlg&)> change;
  int changed;
  std::function<void(const StationHeader&)> check;
};

TEST(EditHeader, StoresValidFieldsAndCountsTheChanges) {
  const Edit edits[] = {
      {"nothing touched", [](editheaderDlg&) {}, 0,
       [](const StationHeader& h) { EXPECT_EQ(h.lon, 329.123456f) << "no rounding through the field"; }},
      {"west longitude", [](editheaderDlg& d) { d.LE_lon->setText("-10"); }, 1,
       [](const StationHeader& h) { EXPECT_FLOAT_EQ(h.lon, 350.0f); }},
      {"out of range ignored, others taken",
       [](editheaderDlg& d) {
         // The first four values are each out of range and leave their fields alone; 59 and 2001
         // are valid, which makes the count 2.
         d.LE_month->setText("13");
         d.LE_day->setText("0");
         d.LE_hour->setText("25");
         d.LE_lat->setText("95");
         d.LE_minute->setText("59");
         d.LE_year->setText("2001");
       },
       2,
       [](const StationHeader& h) {
         EXPECT_EQ(h.month, 3);
         EXPECT_EQ(h.day, 9);
         EXPECT_EQ(h.hour, 14);
         EXPECT_FLOAT_EQ(h.lat, -12.5f);
         EXPECT_EQ(h.minute, 59);
         EXPECT_EQ(h.year, 2001);
       }},
      {"long cruise label cut", [](editheaderDlg& d) { d.LE_cruise->setText("ABCDEFGHIJKLMNOPQRSTUVWXY"); }, 1,
       [](const StationHeader& h) { EXPECT_STREQ(h.cruise, "ABCDEFGHIJKLMNOPQRST"); }},
      {"labels trimmed",
       [](editheaderDlg& d) {
         // Trimmed, this is the station label already stored, so only the cruise counts as
         // changed.
         d.LE_station->setText("  17  ");
         d.LE_cruise->setText(" A11");
       },
       1, [](const StationHeader& h) { EXPECT_STREQ(h.cruise, "A11"); }},
      {"not numbers", [](editheaderDlg& d) {
         d.LE_depth->setText("deep");
         // A number with letters behind it is refused as a whole, not read as 4.
         d.LE_month->setText("4x");
       }, 0, nullptr},
      {"type and depth",
       [](editheaderDlg& d) {
         d.CB_type->setCurrentIndex(1);
         d.LE_depth->setText("3000");
       },
       2,
       [](const StationHeader& h) {
         EXPECT_STREQ(h.type, "C");
         EXPECT_FLOAT_EQ(h.bottomDepth, 3000.0f);
       }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    RStation st;
    st.header = sampleHeader();
    resetDlgParamBlock();
    DlgParamBlock.ptr1 = &st;
    // A stale value, so that the 0 expected below shows that the constructor clears the result.
    DlgParamBlock.result = 9;
    editheaderDlg dlg;
    EXPECT_EQ(DlgParamBlock.result, 0);
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Edit Station Header");
    EXPECT_EQ(dlg.LE_month->text().toStdString(), "3");
    e.change(dlg);
    dlg.PB_ok->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(DlgParamBlock.result, e.changed);
    if (e.check) e.check(st.header);
  }
}

TEST(EditHeader, AnUnknownTypeShowsAsCtdAndOkStoresIt) {
  RStation st;
  st.header = sampleHeader();
  setHeaderText(st.header.type, sizeof st.header.type, "X");
  st.header.lon = 350.0f;
  resetDlgParamBlock();
  DlgParamBlock.ptr1 = &st;
  editheaderDlg dlg;
  EXPECT_EQ(dlg.CB_type->currentText().toStdString(), "C");
  // -10 is stored as -10 + 360 = 350, equal to the longitude set above, so it does not count as a
  // change.
  dlg.LE_lon->setText("-10");  // the longitude it holds, written west
  dlg.PB_ok->click();
  EXPECT_EQ(DlgParamBlock.result, 1) << "only the type changed";
  EXPECT_STREQ(st.header.type, "C");

  // Opened on the same station after the first dialog left result at 1; Cancel must end with 0 and
  // keep the old cruise.
  editheaderDlg cancelled;
  cancelled.LE_cruise->setText("NEW");
  cancelled.PB_cancel->click();
  EXPECT_EQ(DlgParamBlock.result, 0);
  EXPECT_STREQ(st.header.cruise, "A10");
}

}  // namespace
}  // namespace qel
