// Damaged copies of the P16C collection opened as the user opens them, with
// File > Open Collection, and then shown in the SCATTER layout, which reads
// every station's values: the user is told which file is damaged, or which
// stations, once, all of them counted; stepping through the stations tells
// nothing more; the collection's files stay as they are.
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/damaged_copies.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"

namespace qel::test {
namespace {

constexpr int kCmdOpenCollection = cmd::OpenCollection;
constexpr int kCmdScatterTwoWindows = cmd::TemplateScatter2;

class DamagedCollectionTest : public P16CWindowTest {
 protected:
  void choose(MenuKey menu, int id) { chooseFromMenu(*window, menu, id); }
  // The next stations, as the user steps to them with the Right key.
  void stepThroughStations(int count) {
    for (int i = 0; i < count; ++i) {
      QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
      QCoreApplication::sendEvent(window, &right);
    }
  }
  std::vector<std::string> promptTexts(size_t from) const {
    std::vector<std::string> texts;
    for (size_t i = from; i < prompter.prompts().size(); ++i) texts.push_back(prompter.prompts()[i].text);
    return texts;
  }
};

TEST_F(DamagedCollectionTest, TheUserIsToldWhatIsDamagedOnceAndNothingChanges) {
  const std::vector<CollectionDamage> damages = collectionDamages();
  for (size_t i = 0; i < damages.size(); ++i) {
    const CollectionDamage& damage = damages[i];
    SCOPED_TRACE(damage.what);
    const std::string name = "p16c-" + std::to_string(i);
    copyP16C(name);
    const DamagedCollection c = damageCollection(damage, root.file(name));
    const std::vector<std::string> told = damage.told(c);

    const size_t before = prompter.prompts().size();
    prompter.chooseFileResult(c.base + ".var");
    choose(MenuKey::File, kCmdOpenCollection);
    EXPECT_EQ(window->session().collection.isOpen, damage.found == DamageFound::Never ? 0 : 1);
    // What the open tells, under its caption for a file it cannot open.
    const size_t byOpen = damage.found == DamageFound::WhenRead ? 0 : 1;
    EXPECT_EQ(promptTexts(before), std::vector<std::string>(told.begin(), told.begin() + byOpen));
    if (damage.found == DamageFound::Never && prompter.prompts().size() > before) {
      EXPECT_EQ(prompter.prompts().back().caption, "Opening " + c.base + ".var ...");
    }
    // The stations' values, all of them: a layout of scatter windows.
    choose(MenuKey::Template, kCmdScatterTwoWindows);
    EXPECT_EQ(promptTexts(before), told);
    // Told once: drawn again, or stepped through, the same stations say nothing more.
    choose(MenuKey::Template, kCmdScatterTwoWindows);
    if (window->session().collection.isOpen) stepThroughStations(3);
    EXPECT_EQ(prompter.prompts().size(), before + told.size());
    EXPECT_EQ(collectionBytes(c.base), c.files) << "the collection's files are as they were";
    window->closeAppFile(true);
  }
}

}  // namespace
}  // namespace qel::test
