// Something else than a regular file in place of one of a collection's
// files (a FIFO, a folder, a device or a link to a FIFO, as another user of a
// shared folder can put there): File > Open Collection returns at once and
// tells which file it is and what, in one message (nothing the program would
// write there says it again); the station files and the variable file are
// needed, so the collection does not open without them, while it opens
// (read-only for a lock file that cannot be locked) without the others.
#include <QMenu>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "qelmp/common/menucommand.h"
#include "qelmp/mainwin/menutable.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/menu_choice.h"
#include "tests/qelmp/mainwin/window/menu_collection_fixture.h"
#include "tests/support/special_files.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

struct CollectionFile {
  const char* name;    // in data/
  bool opens;          // the collection opens all the same
  bool followsLinks;   // the program follows a symbolic link there
};

const CollectionFile kCollectionFiles[] = {
    {".a24.lock", true, false}, {"a24.var", false, true}, {"a24.hob", false, true},
    {"a24.dob", false, true},   {"a24.inv", true, true},  {"a24.log", true, true},
    {"a24.idv", true, true},    {"a24.cid", true, true},  {"a24.cfl", true, true},
};

class SpecialCollectionFileTest : public CollectionMenuTest {
 protected:
  // How long File > Open Collection takes on the intact collection.
  std::chrono::steady_clock::duration timedOpen() {
    const auto began = std::chrono::steady_clock::now();
    openCollectionFromMenu();
    return std::chrono::steady_clock::now() - began;
  }
};

TEST_F(SpecialCollectionFileTest, TheOpenReturnsAtOnceAndNamesTheFileAndWhatItIs) {
  // Nothing waits: an open takes at most a second more than one of the
  // intact collection (which under a sanitizer takes a good part of one).
  const auto intact = timedOpen();
  window->session().collection.close(true);
  for (const SpecialFile& kind : specialFiles()) {
    for (const CollectionFile& file : kCollectionFiles) {
      SCOPED_TRACE(std::string(kind.what) + " at " + file.name);
      fs::remove_all(root.file("data"));
      fs::create_directories(root.file("data"));
      makeCollection(temp, root.file("data/a24"), 3);
      const std::string path = root.file(std::string("data/") + file.name);
      fs::remove(path);
      ASSERT_TRUE(kind.make(path));
      const size_t before = prompter.prompts().size();
      prompter.chooseFileResult(root.file("data/a24.var"));
      const auto began = std::chrono::steady_clock::now();
      ASSERT_TRUE(chooseMenuItem(window->menu(MenuKey::File), cmd::OpenCollection));
      EXPECT_LT(std::chrono::steady_clock::now() - began, intact + std::chrono::seconds(1));
      EXPECT_EQ(window->session().collection.isOpen, file.opens ? 1 : 0);
      if (file.opens) {
        EXPECT_EQ(window->session().collection.writable, file.name[0] == '.' ? 0 : 1);
      }
      const std::string what = expectedRefusal(kind, path, file.followsLinks);
      bool told = false;
      for (size_t k = before; k < prompter.prompts().size(); ++k) {
        const std::string& text = prompter.prompts()[k].text;
        told = told || (text.find(path) != std::string::npos && text.find(what) != std::string::npos);
      }
      EXPECT_TRUE(told) << "no message names " << path << " as \"" << what << "\"; the last: " << prompter.lastText();
      EXPECT_EQ(prompter.prompts().size(), before + 1) << "one message; the last: " << prompter.lastText();
      window->session().collection.close(true);
    }
  }
}

}  // namespace
}  // namespace qel::test
