// The options step of every import chosen from the Import menu: cancelling
// the import options ends the import there. No other dialog or question
// follows, no station is read, the collection's files stay as they were and
// its selection criteria are the user's.
#include <gtest/gtest.h>

#include <QDialog>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bromlet/byteorder.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/io/import/import_inputs.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

struct OptionsCase {
  const char* format;
  std::vector<MenuKey> menus;  // the Import menu and the format's sub-menu
  int id;
  // The input chosen, written by the test under this name: an import that
  // reads only archives refuses any other name before its options; the
  // content is read before the options only where the format must be
  // recognised first.
  const char* name;
  std::string (*input)();
};

std::string anyInput() { return "not read before the options\n"; }
// Only its first character, which names an edition the import reads, is read first.
std::string wodInput() { return "A record not read before the options\n"; }

const OptionsCase kOptionsCases[] = {
    {"UOT", {MenuKey::Imp, importSubMenu(2)}, cmd::ImportWoceUotFile, "input.tgz", anyInput},
    {"current meter", {MenuKey::Imp, importSubMenu(3)}, cmd::ImportWoceCurrentMeterFile, "input.zip", anyInput},
    {"sea level fast", {MenuKey::Imp, importSubMenu(4)}, cmd::ImportWoceSeaLevelFastFile, "input.dat", anyInput},
    {"sea level delayed", {MenuKey::Imp, importSubMenu(5)}, cmd::ImportWoceSeaLevelDelayedFile, "input.zip", anyInput},
    {"SVP", {MenuKey::Imp, importSubMenu(6)}, cmd::ImportWoceSvpFile, "input.zip", anyInput},
    {"subsurface floats", {MenuKey::Imp, importSubMenu(7)}, cmd::ImportWoceSubsurfaceFloatFile, "input.zip", anyInput},
    {"profiling floats", {MenuKey::Imp, importSubMenu(8)}, cmd::ImportWoceProfilingFloatFile, "input.gz", anyInput},
    {"ADCP", {MenuKey::Imp, importSubMenu(9)}, cmd::ImportWoceAdcpFile, "input.dat", anyInput},
    {"WOA94", {MenuKey::Imp, importSubMenu(10)}, cmd::ImportWoa94File, "input.dat", anyInput},
    {"WOD", {MenuKey::Imp, importSubMenu(11)}, cmd::ImportWodFile, "input.dat", wodInput},
    {"SD2", {MenuKey::Imp, importSubMenu(12)}, cmd::ImportSd2File, "input.dat", anyInput},
    {"JOA spreadsheet", {MenuKey::Imp}, cmd::ImportJoaSpreadsheet, "input.dat", joaFixture},
};

class ImportOptionsCancelTest : public P16CWindowTest {
 protected:
  // Every file of collection name, by file name, as its bytes.
  std::map<std::string, std::string> collectionFiles(const std::string& name) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(root.file(""))) {
      const std::string file = e.path().filename().string();
      if (file.rfind(name + ".", 0) != 0) continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      files[file] = bytes.str();
    }
    return files;
  }
  std::string criteriaBytes() {
    unsigned char bytes[kSelectionCriteriaSize];
    encodeSelectionCriteria(window->session().collection.selection.criteria, bytes, bromlet::ByteOrder::Little);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
  }
};

TEST_F(ImportOptionsCancelTest, CancelledOptionsEndTheImportAndKeepTheCollection) {
  openP16C("p16c");
  // Criteria of the user's own, which no import's domain starts from.
  window->session().collection.selection.criteria.qualityLimit = 3;
  window->session().collection.selection.criteria.latMin = -12.5f;
  const std::string criteria = criteriaBytes();
  const int stations = window->session().collection.stationCount;
  const std::map<std::string, std::string> files = collectionFiles("p16c");
  // Every dialog is cancelled and noted; one answer more than the options
  // need stays queued, so that a dialog after them would be noted too.
  std::vector<std::string> dialogs;
  const auto cancelDialog = [&dialogs](QDialog& dialog) {
    dialogs.push_back(dialog.metaObject()->className());
    return 0;
  };
  prompter.onDialog(cancelDialog);
  for (const OptionsCase& c : kOptionsCases) {
    SCOPED_TRACE(c.format);
    const std::string input = root.file(c.name);
    writeFile(input, c.input());
    prompter.chooseFileResult(input);
    prompter.onDialog(cancelDialog);
    dialogs.clear();
    const size_t prompts = prompter.prompts().size();
    ASSERT_NO_FATAL_FAILURE(chooseFromMenuBar(*window, c.menus, c.id));
    EXPECT_EQ(prompter.unusedAnswers(), 1u) << "the file dialog and the options ran, nothing after them";
    EXPECT_EQ(dialogs, std::vector<std::string>{"qel::ImportOptionsDialog"});
    EXPECT_EQ(prompter.prompts().size(), prompts) << "no question or summary follows";
    EXPECT_EQ(window->session().collection.stationCount, stations);
    EXPECT_TRUE(criteriaBytes() == criteria) << "the user's selection criteria are back";
    EXPECT_TRUE(collectionFiles("p16c") == files) << "the collection's files are unchanged";
  }
}

}  // namespace
}  // namespace qel::test
