// A text the user asks to see (here the collection's log, from the
// Utilities menu) where no text viewer can be started: the program shows
// the text itself in a window of its own, titled with the file's name, and
// says nothing of the viewer first. A viewer that starts shows it, and the
// program adds nothing.
#include <QApplication>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/mainwin/textfilewindow.h"
#include "qelmp/session/programsettings.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/qelmp/mainwin/window/menu_choice.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/qelmp/mainwin/window/menu_collection_fixture.h"
#include "tests/support/shell_word.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

constexpr int kViewLogFile = cmd::ViewLogFile;

class TextViewerFallbackTest : public CollectionMenuTest {
 protected:
  void SetUp() override {
    CollectionMenuTest::SetUp();
    openCollectionFromMenu();
  }
  void TearDown() override {
    gViewerCommand = savedViewer_;
    CollectionMenuTest::TearDown();
  }
  // The program's own text windows that are open.
  static std::vector<TextFileWindow*> textWindows() {
    std::vector<TextFileWindow*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* text = dynamic_cast<TextFileWindow*>(w); text && text->isVisible()) open.push_back(text);
    return open;
  }

 private:
  std::string savedViewer_ = gViewerCommand;
};

TEST_F(TextViewerFallbackTest, TheTextIsShownWhereNoViewerCanBe) {
  const std::string log = root.file("data/a24.log");
  writeFile(log, readFile(log) + "Jul/14/1998 09:30:00> alice:box EDITDATA a note \xB0 on the data\n");
  const std::string viewed = root.file("viewed");
  const std::string viewer = root.file("viewer.sh");
  writeFile(viewer, "#!/bin/sh\necho \"$1\" > " + shellWord(viewed) + "\n");
  fs::permissions(viewer, fs::perms::owner_all);
  const struct {
    const char* what;
    std::string command;
    bool shownByTheProgram;  // else by the viewer, and no window opens
  } cases[] = {
      {"no viewer set", "", true},
      {"a viewer that is not there", "/no/such/viewer", true},
      {"a viewer that fails at once", "false", true},
      {"a viewer that starts", shellWord(viewer), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gViewerCommand = c.command;
    const size_t before = prompter.prompts().size();
    ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::Util), kViewLogFile));
    // A viewer's failure is noticed when it ends, from the event loop.
    if (c.shownByTheProgram) {
      ASSERT_TRUE(pumpUntil([&] { return !textWindows().empty(); })) << "the program's own window shows";
    }
    const std::vector<TextFileWindow*> open = textWindows();
    EXPECT_EQ(prompter.prompts().size(), before) << "nothing is said of the viewer: " << prompter.lastText();
    if (!c.shownByTheProgram) {
      EXPECT_TRUE(open.empty());
      EXPECT_TRUE(waitFor([&] { return readFile(viewed) == log + "\n"; })) << "the viewer got the file";
      continue;
    }
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->windowTitle().toStdString(), log);
    EXPECT_EQ(open[0]->shownText(), QString::fromLatin1(readFile(log)));
    EXPECT_EQ(open[0]->parentWidget(), window.data()) << "it goes with the main window";
    open[0]->close();
    deleteClosedWindows();
  }
}

}  // namespace
}  // namespace qel::test
