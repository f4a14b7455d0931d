/*
 * Checks the file name dialog, the overwrite question, the yes/no question and the file size query
 * with a prompter that records requests and plays back queued answers. MyGetFileName turns a mode
 * into a dialog request, adds the chosen filter's extension to the chosen name and, when saving,
 * asks before an existing file is overwritten. The name argument is both input and output. Answers
 * have to be queued before the call that uses them.
 */
#include "platform/prompter.h"
#include "qelmp/mainwin/filedialogs.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

namespace qel {
namespace {

using test::ScriptedPrompter;
using test::TempDir;
using test::writeFile;

// Two semicolons separate the filters, so this makes two: index 0 with pattern *.var and index 1
// with pattern *. The tests choose a filter by that index.
const char* const kCollectionFilter = "Collection Files (*.var);;All Files (*)";

TEST(FileDialogs, ModesDecideTheStartingNameAndTheDialogKind) {
  ScriptedPrompter prompter;
  QString name = "/data/old.var";
  EXPECT_EQ(MyGetFileName("Open Collection ...", 2, kCollectionFilter, "/data/", &name), 0);  // cancelled
  EXPECT_EQ(name, "");
  // Filled again because the cancel emptied it; otherwise the empty name expected from mode 3
  // would prove nothing.
  name = "/data/old.var";
  MyGetFileName("Export ...", 3, kCollectionFilter, "/data/", &name);
  MyGetFileName("Export ...", 4, kCollectionFilter, "/data/", &name);  // name emptied by the cancel before
  name = "proposed.var";
  MyGetFileName("Export ...", 4, kCollectionFilter, "/data/", &name);

  const auto& requests = prompter.fileRequests();
  // No result was queued, so all four calls were cancelled, yet each left its request here in call
  // order.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].mode, platform::FileDialogRequest::Mode::Open);
  EXPECT_EQ(requests[0].caption, "Open Collection ...");
  EXPECT_EQ(requests[0].directory, "/data/");
  EXPECT_EQ(requests[0].fileName, "/data/old.var");
  ASSERT_EQ(requests[0].filters.size(), 2u);
  EXPECT_EQ(requests[0].filters[0].description, "Collection Files (*.var)");
  EXPECT_EQ(requests[0].filters[0].patterns, "*.var");
  EXPECT_EQ(requests[1].mode, platform::FileDialogRequest::Mode::Save);
  EXPECT_EQ(requests[1].fileName, "");  // mode 3 ignores the name
  EXPECT_EQ(requests[3].fileName, "proposed.var");
}

// 0 and 5 lie just outside the modes 1 to 4. The name must survive such a call, unlike a cancelled
// dialog, which empties it.
TEST(FileDialogs, ModeOutsideTheRangeAsksNothing) {
  ScriptedPrompter prompter;
  QString name = "kept";
  EXPECT_EQ(MyGetFileName("x", 0, kCollectionFilter, "", &name), 0);
  EXPECT_EQ(MyGetFileName("x", 5, kCollectionFilter, "", &name), 0);
  EXPECT_EQ(name, "kept");
  EXPECT_TRUE(prompter.fileRequests().empty());
}

TEST(FileDialogs, ChosenNameGetsTheChosenFiltersExtension) {
  TempDir dir;
  ScriptedPrompter prompter;
  QString name;
  prompter.chooseFileResult(dir.file("new"), 0);
  EXPECT_EQ(MyGetFileName("Export to QEL Collection ...", 4, kCollectionFilter, "", &name), 1);
  EXPECT_EQ(name.toStdString(), dir.file("new.var"));
  prompter.chooseFileResult(dir.file("plain"), 1);  // "All Files (*)" adds nothing
  EXPECT_EQ(MyGetFileName("Open", 1, kCollectionFilter, "", &name), 1);
  EXPECT_EQ(name.toStdString(), dir.file("plain"));
  // new.var does not exist yet, so saving to it raises no overwrite question.
  EXPECT_TRUE(prompter.prompts().empty());
}

TEST(FileDialogs, SavingOverAnExistingFileAsks) {
  TempDir dir;
  writeFile(dir.file("old.var"), "");
  ScriptedPrompter prompter;
  QString name;
  // The name is chosen without its extension. A file "old" does not exist but "old.var" does, so
  // the overwrite check has to come after the extension is added or it would miss the file.
  prompter.chooseFileResult(dir.file("old"), 0);
  prompter.answer("&No");
  EXPECT_EQ(MyGetFileName("Save", 3, kCollectionFilter, "", &name), 0);
  EXPECT_EQ(name.toStdString(), dir.file("old.var"));  // the name stays
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Confirm Overwrite ...");
  EXPECT_EQ(prompter.prompts()[0].text, "File " + dir.file("old.var") + " exists!\n\nOverwrite it?");
  EXPECT_EQ(prompter.prompts()[0].buttons, (std::vector<std::string>{"&Yes", "&No", "&Cancel"}));

  prompter.chooseFileResult(dir.file("old.var"), 0);
  prompter.answer("&Yes");
  EXPECT_EQ(MyGetFileName("Save", 3, kCollectionFilter, "", &name), 1);
  // Cancel has to protect the file just as No does.
  prompter.answer("&Cancel");
  EXPECT_EQ(AllowFileWrite(QString::fromStdString(dir.file("old.var"))), 0);
  // A name that does not exist yet may be written; no answer is queued for it.
  EXPECT_EQ(AllowFileWrite(QString::fromStdString(dir.file("fresh.var"))), 1);
}

// The flag is read and written by YesNoQuery: Yes leaves it true, No clears it. Once it is false,
// the query returns false without prompting, which is why three calls leave only two prompts.
TEST(FileDialogs, YesNoQueryStopsAskingAfterTheFirstNo) {
  ScriptedPrompter prompter;
  bool ask = true;
  prompter.answer("&Yes");
  EXPECT_TRUE(YesNoQuery("Delete?", "Question", &ask));
  EXPECT_TRUE(ask);
  prompter.answer("&No");
  EXPECT_FALSE(YesNoQuery("Delete?", "Question", &ask));
  EXPECT_FALSE(ask);
  EXPECT_FALSE(YesNoQuery("Delete?", "Question", &ask));
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Question");
  EXPECT_EQ(prompter.prompts()[0].text, "Delete?");

  // Set back to true, or the next call would not prompt at all. Cancel then has the same effect as
  // No.
  ask = true;
  prompter.answer("&Cancel");
  EXPECT_FALSE(YesNoQuery("Delete?", "Question", &ask));
  EXPECT_FALSE(ask);
}

TEST(FileDialogs, FileSize) {
  TempDir dir;
  writeFile(dir.file("f"), std::string(5000, 'x'));
  ScriptedPrompter prompter;
  EXPECT_EQ(myGetFileSize(QString::fromStdString(dir.file("f"))), 5000u);
  // A failure also gives 0, the size of an empty file; only the prompt tells the two apart.
  EXPECT_EQ(myGetFileSize(QString::fromStdString(dir.file("missing"))), 0u);
  // A directory counts as an error with a message of its own, not as a file of size 0.
  EXPECT_EQ(myGetFileSize(QString::fromStdString(dir.path())), 0u);
  ASSERT_EQ(prompter.prompts().size(), 2u);
  EXPECT_EQ(prompter.prompts()[0].caption, "Error opening file ...");
  EXPECT_EQ(prompter.prompts()[0].text,
            "Could not open file\n\n" + dir.file("missing") +
                "\n\nNo such file or directory.\n\nMake sure file exists and is currently not used by another "
                "application!");
  EXPECT_NE(prompter.prompts()[1].text.find("Is a directory"), std::string::npos) << prompter.prompts()[1].text;
}

}  // namespace
}  // namespace qel
