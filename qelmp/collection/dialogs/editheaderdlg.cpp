#include "qelmp/collection/dialogs/editheaderdlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/dialogs/dialog_viewers.h"
#include "qelmp/collection/dialogs/field_text.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

namespace {

std::string textOf(const QLineEdit* e) { return platform::fromQString(e->text()); }

// Stores text in a header text field; true when it changed the field.
bool storeText(char* field, int size, const std::string& text) {
  if (text == field) return false;
  setHeaderText(field, size, text.c_str());
  return true;
}

bool readInt(const QLineEdit* e, int& value) { return platform::parseInt(textOf(e), value); }

// Stores an integer read in [lo, hi]; true when it changed the field.
bool storeInt(const QLineEdit* e, int lo, int hi, int16_t& field) {
  int v = 0;
  if (!readInt(e, v) || v < lo || v > hi || v == field) return false;
  field = static_cast<int16_t>(v);
  return true;
}

float eastward(float lon) { return lon < 0.0f ? lon + 360.0f : lon; }

}  // namespace

editheaderDlg::editheaderDlg(QWidget* parent)
    : editheader(parent), station_(static_cast<RStation*>(DlgParamBlock.ptr1)) {
  DlgParamBlock.result = 0;
  if (!station_) return;
  const StationHeader& h = station_->header;
  LE_cruise->setText(platform::toQString(h.cruise));
  LE_station->setText(platform::toQString(h.station));
  CB_type->setCurrentIndex(std::strcmp(h.type, "B") == 0 ? 0 : 1);
  LE_lon->setText(platform::toQString(platform::cformat("%g", h.lon)));
  LE_lat->setText(platform::toQString(platform::cformat("%g", h.lat)));
  LE_month->setText(QString::number(h.month));
  LE_day->setText(QString::number(h.day));
  LE_year->setText(QString::number(h.year));
  LE_hour->setText(QString::number(h.hour));
  LE_minute->setText(QString::number(h.minute));
  LE_depth->setText(platform::toQString(platform::cformat("%g", h.bottomDepth)));
  for (const QLineEdit* e : {LE_lon, LE_lat, LE_depth}) shown_.insert(e, e->text());
}

// Each field is taken on its own; an entry that does not read or lies
// outside its range leaves the field as it was.
void editheaderDlg::processOK() {
  if (!station_) return;
  StationHeader& h = station_->header;
  int changed = 0;
  changed += storeText(h.cruise, sizeof h.cruise, cutAndTrimmed(textOf(LE_cruise), 20));
  changed += storeText(h.station, sizeof h.station, cutAndTrimmed(textOf(LE_station), 20));
  changed += storeText(h.type, sizeof h.type, cutAndTrimmed(platform::fromQString(CB_type->currentText()), 1));
  float f = 0.0f;
  // "%g" shows six digits: an untouched position or depth is not read back
  // rounded, so that OK without edits changes nothing.
  auto edited = [this](const QLineEdit* e) { return e->text() != shown_.value(e); };
  if (edited(LE_lon) && platform::parseFloat(textOf(LE_lon), f)) {
    f = eastward(f);
    if (f >= 0.0f && f <= 360.0f && f != eastward(h.lon)) {
      h.lon = f;
      ++changed;
    }
  }
  if (edited(LE_lat) && platform::parseFloat(textOf(LE_lat), f) && f >= -90.0f && f <= 90.0f && f != h.lat) {
    h.lat = f;
    ++changed;
  }
  changed += storeInt(LE_month, 1, 12, h.month);
  changed += storeInt(LE_day, 1, 31, h.day);
  changed += storeInt(LE_year, INT16_MIN, INT16_MAX, h.year);
  changed += storeInt(LE_hour, 0, 24, h.hour);
  changed += storeInt(LE_minute, 0, 60, h.minute);
  if (edited(LE_depth) && platform::parseFloat(textOf(LE_depth), f) && f != h.bottomDepth) {
    h.bottomDepth = f;
    ++changed;
  }
  DlgParamBlock.result = changed;
}

void editheaderDlg::processHelp() { showDialogHelp("IDH_QEL_EDIT"); }

}  // namespace qel
