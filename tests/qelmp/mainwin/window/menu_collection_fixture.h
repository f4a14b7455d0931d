#pragma once
// A main window with its menus and a small collection on disk (data/a24, of
// three stations), which the test opens as the user does: File > Open
// Collection.
#include <QMenu>
#include <filesystem>
#include <gtest/gtest.h>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/menu_choice.h"
#include "tests/qelmp/mainwin/window/window_fixture.h"

namespace qel::test {

class CollectionMenuTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    useInstallationPaths();
    window->createMenuBar();
    std::filesystem::create_directories(root.file("data"));
    makeCollection(temp, root.file("data/a24"), 3);
  }

  // File > Open Collection on data/a24.
  void openCollectionFromMenu() {
    prompter.chooseFileResult(root.file("data/a24.var"));
    ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::File), cmd::OpenCollection));
    ASSERT_EQ(window->session().collection.isOpen, 1);
  }
};

}  // namespace qel::test
