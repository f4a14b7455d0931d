// File > Open netCDF File in the real main window with the public P16C
// section open, the emulation wizard cancelled on its first and on its
// second step: the section stays open and on the screen, and neither its
// folder nor the netCDF file's gains or loses a byte (no header listing is
// left beside the file).
#include <QDialog>
#include <QListWidget>
#include <QWizard>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/collection/dialogs/ncemulation.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/folder_contents.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/status_bar_oracle.h"
#include "tests/qelmp/mainwin/window/user_input.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

class NetCdfCancelTest : public P16CWindowTest {};

TEST_F(NetCdfCancelTest, CancelInTheWizardLeavesTheOpenCollectionAndNothingBesideTheFile) {
  const std::string source = sharedDataFile("woce-netcdf/i08s_33RR20070204_00001_00001_hy1.nc");
  if (source.empty()) GTEST_SKIP() << "the public WOCE netCDF bottle file is not available";
  openP16C("kept");
  showWholeCanvas(*window);
  fs::create_directories(root.file("nc"));
  const std::string file = root.file("nc/bottles_hy1.nc");
  fs::copy_file(source, file);
  const FolderContents collectionFolder = folderContents(root.path()), fileFolder = folderContents(root.file("nc"));
  const int stations = window->session().collection.stationCount;

  for (const bool secondStep : {false, true}) {
    SCOPED_TRACE(secondStep ? "Cancel on the second step" : "Cancel on the first step");
    prompter.chooseFileResult(file);
    prompter.onDialog([secondStep](QDialog& d) {
      auto& wizard = dynamic_cast<ncemulation&>(d);
      return execScripted(wizard, [&wizard, secondStep] {
        if (secondStep) {
          for (int row = 0; row < wizard.LB_ncdim->count(); ++row)
            clickRow(*wizard.LB_ncdim, row, row == 0 ? Qt::NoModifier : Qt::ControlModifier);
          clickWidget(*wizard.button(QWizard::NextButton));
          ASSERT_EQ(wizard.currentId(), ncemulation::kHeaderPage);
        }
        clickWidget(*wizard.button(QWizard::CancelButton));
      });
    });
    chooseCommand(*window, MenuKey::File, kOpenNetCdfFile);
    EXPECT_EQ(prompter.unusedAnswers(), 0u);
    RCollection& c = window->session().collection;
    EXPECT_EQ(c.isOpen, 1);
    EXPECT_EQ(c.dataSource, 1);
    EXPECT_EQ(c.paths.name, "kept");
    EXPECT_EQ(c.stationCount, stations);
    EXPECT_EQ(folderChanges(fileFolder, folderContents(root.file("nc"))), "") << "nothing written beside the netCDF file";
    EXPECT_EQ(folderChanges(collectionFolder, folderContents(root.path())), "");
    expectWindowFramesDrawn(grabCanvas());
    EXPECT_EQ(currentStationFaults(*window), "");
    EXPECT_EQ(statusBarFaults(*window), "");
  }
}

}  // namespace
}  // namespace qel::test
