// File > Open netCDF File of a public WOCE CTD cast in the real main window,
// the emulation wizard clicked through: when the dimensions chosen leave the
// station without the file's date or position, and no default was set for
// it, Next on the header step asks first and says what every station gets
// instead; No stays on that step, Yes goes on, and the station opens with
// just those values.
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWizard>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "qelmp/collection/dialogs/ncemulation.h"
#include "qelmp/collection/netcdf_emulation.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/startup.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

constexpr char kCaption[] = "Define netCDF Emulation";

class NetCdfHeaderDefaultsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    writeSettings(kP16CInstallTree);
    ASSERT_EQ(runStartup(*window, {"qelmp"}, kP16CInstallTree + "bin_lx/qelmp"), StartupResult::Running);
    source = sharedDataFile("woce-netcdf/i08s_33RR20070204_00101_ctd.nc");
    if (source.empty()) GTEST_SKIP() << "the public WOCE netCDF CTD file is not available";
  }

  // A target's default typed on step 2.
  struct TypedDefault {
    int target;
    std::string text;
  };

  // Opens a copy of the cast from the menu; the wizard gets the dimensions
  // clicked on step 1, the defaults typed on step 2 and pressure as the
  // coordinate on step 3. Next on step 2 is pressed once for each answer
  // queued before.
  void openCast(const std::string& name, const std::vector<std::string>& dimensions,
                const std::vector<TypedDefault>& defaults, int nextPresses) {
    std::filesystem::create_directories(root.file("data"));
    const std::string copy = root.file("data/" + name + ".nc");
    std::filesystem::copy_file(source, copy);
    prompter.chooseFileResult(copy);
    prompter.onDialog([this, dimensions, defaults, nextPresses](QDialog& d) {
      auto& wizard = dynamic_cast<ncemulation&>(d);
      return execScripted(wizard, [&] {
        for (size_t i = 0; i < dimensions.size(); ++i)
          clickRow(*wizard.LB_ncdim, rowStarting(*wizard.LB_ncdim, dimensions[i] + "["),
                   i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        clickWidget(*wizard.button(QWizard::NextButton));
        ASSERT_EQ(wizard.currentId(), ncemulation::kHeaderPage);
        for (const TypedDefault& typed : defaults) {
          clickRow(*wizard.LB_trgvar, typed.target);
          clickWidget(*wizard.PB_setdflt);
        }
        for (int press = 1; press < nextPresses; ++press) {
          clickWidget(*wizard.button(QWizard::NextButton));
          stepsAfterNo.push_back(wizard.currentId());
        }
        clickWidget(*wizard.button(QWizard::NextButton));
        ASSERT_EQ(wizard.currentId(), ncemulation::kCoordinatePage);
        clickRow(*wizard.LB_coords, rowStarting(*wizard.LB_coords, "pressure [dbar]"));
        clickWidget(*wizard.button(QWizard::FinishButton));
      });
    });
    for (const TypedDefault& typed : defaults)
      prompter.onDialog([text = typed.text](QDialog& d) {
        auto& edit = dynamic_cast<smpleditDlg&>(d);
        return execScripted(edit, [&edit, text] {
          edit.LineEdit1->selectAll();
          QTest::keyClicks(edit.LineEdit1, QString::fromStdString(text));
          clickWidget(*edit.PushButton1);
        });
      });
    chooseCommand(*window, MenuKey::File, kOpenNetCdfFile);
  }

  std::string source;
  std::vector<int> stepsAfterNo;  // the wizard's step after each No
};

TEST_F(NetCdfHeaderDefaultsTest, NextAsksWhenTheFileGivesNoDateOrPosition) {
  // The cast as its file gives it: 2007-02-15 14:24, 84.5501 E, 65.8108 S.
  const QDate today = QDate::currentDate();
  const std::string todayText = platform::cformat("%02d/%02d/%4d", today.month(), today.day(), today.year());
  const struct {
    const char* name;
    std::vector<std::string> dimensions;
    std::vector<TypedDefault> defaults;
    std::vector<std::string> told;  // what the question says
    std::vector<std::string> untold;  // and does not
    int month, day, year;
    float lon, lat;
  } cases[] = {
      {"pressure",
       {"pressure"},
       {},
       {"no date and no position", "mon/day/yr: " + todayText + "\n", "Lon (\xB0" "E): 0\n", "Lat (\xB0" "N): 0\n"},
       {},
       today.month(), today.day(), today.year(), 0.0f, 0.0f},
      {"time",
       {"time", "pressure"},
       {},
       {"no position", "Lon (\xB0" "E): 0\n", "Lat (\xB0" "N): 0\n"},
       {"no date", "mon/day/yr"},
       2, 15, 2007, 0.0f, 0.0f},
      {"latitude typed",
       {"time", "pressure"},
       {{kMetaLat, "-40.5"}},
       {"no position", "Lon (\xB0" "E): 0\n"},
       {"no date", "mon/day/yr", "Lat ("},
       2, 15, 2007, 0.0f, -40.5f},
      {"position typed",
       {"time", "pressure"},
       {{kMetaLon, "-30"}, {kMetaLat, "10"}},
       {},
       {},
       2, 15, 2007, 330.0f, 10.0f},
      {"all",
       {"time", "pressure", "latitude", "longitude"},
       {},
       {},
       {},
       2, 15, 2007, 84.5501f, -65.8108f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->closeAppFile(true);
    const size_t before = prompter.prompts().size();
    stepsAfterNo.clear();
    const bool asked = !c.told.empty();
    if (asked) {
      prompter.answer("&No");
      prompter.answer("&Yes");
    }
    openCast(c.name, c.dimensions, c.defaults, asked ? 2 : 1);
    EXPECT_EQ(prompter.unusedAnswers(), 0u);
    ASSERT_EQ(prompter.prompts().size(), before + (asked ? 2u : 0u));
    if (asked) {
      EXPECT_EQ(stepsAfterNo, std::vector<int>{ncemulation::kHeaderPage}) << "No stays on the header step";
      const RecordedPrompt& question = prompter.prompts().back();
      EXPECT_EQ(question.caption, kCaption);
      for (const std::string& part : c.told) EXPECT_NE(question.text.find(part), std::string::npos) << question.text;
      for (const std::string& part : c.untold) EXPECT_EQ(question.text.find(part), std::string::npos) << question.text;
    }
    ASSERT_EQ(window->session().collection.dataSource, 2);
    RStation st;
    ASSERT_EQ(window->session().collection.readStation(1, &st, 0), 0);
    EXPECT_EQ(st.header.month, c.month);
    EXPECT_EQ(st.header.day, c.day);
    EXPECT_EQ(st.header.year, c.year);
    EXPECT_NEAR(st.header.lon, c.lon, 1e-4f);
    EXPECT_NEAR(st.header.lat, c.lat, 1e-4f);
  }
}

}  // namespace
}  // namespace qel::test
