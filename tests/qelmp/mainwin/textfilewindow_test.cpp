// The program's own window for a text file: the text as the file holds it
// (8-bit), at most so much of it, or which file holds it where it cannot
// be read; titled with the file, or with what the text is.
#include "qelmp/mainwin/textfilewindow.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

#include "tests/support/test_paths.h"

namespace qel {
namespace {

using test::TempDir;
using test::writeFile;

TEST(TextFileWindow, ShowsTheTextOrSaysWhereItIs) {
  TempDir dir;
  const std::string small = dir.file("small.log"), large = dir.file("large.lst"), missing = dir.file("gone.log");
  const std::string fifo = dir.file("pipe.log");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  writeFile(small,
            "line one\n10 \xB0"
            "C\n");
  writeFile(large, std::string(TextFileWindow::kMaxShownBytes, 'x') + "beyond");
  const struct {
    std::string path;
    QString shown;
  } cases[] = {
      {small, QString::fromLatin1("line one\n10 \xB0"
                                  "C\n")},
      {large, QString(TextFileWindow::kMaxShownBytes, 'x') + "\n\n[The rest of the text is in the file " +
                  QString::fromStdString(large) + ".]"},
      {missing, "The text is in the file\n" + QString::fromStdString(missing) +
                    "\nwhich cannot be read: No such file or directory."},
      {fifo, "The text is in the file\n" + QString::fromStdString(fifo) +
                 "\nwhich cannot be read: Is a FIFO (named pipe), not a regular file."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TextFileWindow window(c.path, {}, nullptr);
    EXPECT_EQ(window.windowTitle().toStdString(), c.path);
    EXPECT_TRUE(window.shownText() == c.shown) << window.shownText().left(200).toStdString();
  }
  // A file of the program's own goes by what it is.
  EXPECT_EQ(TextFileWindow(small, "Import problems of a.csv", nullptr).windowTitle().toStdString(),
            "Import problems of a.csv");
}

}  // namespace
}  // namespace qel
