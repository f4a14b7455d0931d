// Every way the program opens a file of the user's folders takes regular
// files only: a FIFO, a folder, a device or a link to one of them in their
// place is refused at once (an open of a FIFO would otherwise wait for a
// writer for ever), with an error that tells what it is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/mapped_file.h"
#include "platform/regular_file.h"
#include "platform/textfile.h"
#include "tests/support/special_files.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

using namespace qel::platform;

// A refusal waits for nothing. An open that waited for a FIFO's writer would
// not come back at all, which the suite's time limit catches; this bound
// catches one that waits and then gives up, with room for a loaded machine.
constexpr auto kAtOnce = std::chrono::seconds(20);

// One way of opening: whether it opened path, and the error when not.
struct Opening {
  const char* what;
  bool followsLinks;
  std::function<bool(const std::string& path, int& error)> open;
};

bool closedStream(std::FILE* stream, int& error) {
  error = stream ? 0 : errno;
  if (stream) std::fclose(stream);
  return stream != nullptr;
}

const Opening kOpenings[] = {
    {"a line reader", true,
     [](const std::string& path, int& error) {
       LineReader reader(path);
       error = reader.error();
       return reader.good();
     }},
    {"a mapping", true,
     [](const std::string& path, int& error) {
       MappedFile file(path);
       error = file.error();
       return file.isOpen();
     }},
    {"reading whole", true,
     [](const std::string& path, int& error) {
       std::string bytes;
       const bool read = readRegularFile(path, bytes);
       error = read ? 0 : errno;
       return read;
     }},
    {"a stream for reading", true,
     [](const std::string& path, int& error) { return closedStream(openRegularStream(path, "rb"), error); }},
    {"a stream for changing", true,
     [](const std::string& path, int& error) { return closedStream(openRegularStream(path, "rb+"), error); }},
    {"a stream for writing anew", true,
     [](const std::string& path, int& error) { return closedStream(openRegularStream(path, "w"), error); }},
    {"a stream for appending", true,
     [](const std::string& path, int& error) { return closedStream(openRegularStream(path, "a"), error); }},
    {"a descriptor without following links", false,
     [](const std::string& path, int& error) {
       const int fd = openRegularFile(path, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
       error = fd < 0 ? errno : 0;
       if (fd >= 0) ::close(fd);
       return fd >= 0;
     }},
};

TEST(RegularFile, AnythingButARegularFileIsRefusedAtOnceWithWhatItIs) {
  for (const SpecialFile& kind : specialFiles()) {
    for (const Opening& opening : kOpenings) {
      SCOPED_TRACE(std::string(kind.what) + " opened by " + opening.what);
      TempDir dir;
      const std::string path = dir.file("C.inv");
      ASSERT_TRUE(kind.make(path));
      const auto began = std::chrono::steady_clock::now();
      int error = 0;
      EXPECT_FALSE(opening.open(path, error));
      EXPECT_LT(std::chrono::steady_clock::now() - began, kAtOnce);
      EXPECT_EQ(fileErrorText(error), expectedRefusal(kind, path, opening.followsLinks));
    }
  }
}

TEST(RegularFile, RegularFilesOpenAlsoThroughLinksWhereLinksAreFollowed) {
  for (const Opening& opening : kOpenings) {
    SCOPED_TRACE(opening.what);
    TempDir dir;
    writeFile(dir.file("C.inv"), "INV1.05\n");
    ASSERT_EQ(::symlink(dir.file("C.inv").c_str(), dir.file("link.inv").c_str()), 0);
    int error = 0;
    EXPECT_TRUE(opening.open(dir.file("C.inv"), error));
    EXPECT_EQ(opening.open(dir.file("link.inv"), error), opening.followsLinks);
    // A new file is made where the opening may make one.
    const bool makes = std::string(opening.what).find("writing") != std::string::npos ||
                       std::string(opening.what).find("appending") != std::string::npos ||
                       std::string(opening.what).find("without following") != std::string::npos;
    EXPECT_EQ(opening.open(dir.file("new.inv"), error), makes);
    if (!makes) {
      EXPECT_EQ(error, ENOENT);
    }
  }
}

TEST(RegularFile, AFileCopyTakesRegularFilesOnly) {
  TempDir dir;
  ASSERT_TRUE(makeFifo(dir.file("pipe")));
  const auto began = std::chrono::steady_clock::now();
  EXPECT_FALSE(copyFile(dir.file("pipe"), dir.file("copy"), false));
  EXPECT_LT(std::chrono::steady_clock::now() - began, kAtOnce);
  EXPECT_FALSE(std::filesystem::exists(dir.file("copy")));
  writeFile(dir.file("plain"), "bytes");
  ::chmod(dir.file("plain").c_str(), 0640);
  ASSERT_TRUE(copyFile(dir.file("plain"), dir.file("copy"), false));
  EXPECT_EQ(readFile(dir.file("copy")), "bytes");
  EXPECT_EQ(std::filesystem::status(dir.file("copy")).permissions(),
            std::filesystem::status(dir.file("plain")).permissions());
  EXPECT_FALSE(copyFile(dir.file("plain"), dir.file("copy"), true)) << "an existing copy is kept";
}

// An exclusive create makes a file of its own or nothing: whatever has the
// name, a dangling link too, is left as it is, at once.
TEST(RegularFile, AnExclusiveCreateTakesNothingThatIsThere) {
  TempDir dir;
  std::vector<std::pair<std::string, std::function<bool(const std::string&)>>> there = {
      {"a regular file",
       [](const std::string& path) {
         writeFile(path, "kept");
         return true;
       }},
      {"a dangling link",
       [&](const std::string& path) { return ::symlink(dir.file("target").c_str(), path.c_str()) == 0; }},
  };
  for (const SpecialFile& kind : specialFiles()) there.emplace_back(kind.what, kind.make);
  for (size_t i = 0; i < there.size(); ++i) {
    SCOPED_TRACE(there[i].first);
    const std::string path = dir.file("taken" + std::to_string(i));
    ASSERT_TRUE(there[i].second(path));
    const auto began = std::chrono::steady_clock::now();
    errno = 0;
    EXPECT_EQ(openRegularStream(path, "wb+x"), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_LT(std::chrono::steady_clock::now() - began, kAtOnce);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("target"))) << "nothing is made where a link points";
  EXPECT_EQ(readFile(dir.file("taken0")), "kept");
}

// Only the open is kept from waiting: the descriptor it gives blocks as any
// other, with the status flags the open asked for (appending appends), and
// the file's status as the open found it.
TEST(RegularFile, DescriptorsKeepTheStatusFlagsAskedFor) {
  TempDir dir;
  writeFile(dir.file("plain"), "start");
  const struct {
    const char* what;
    int flags;
    const char* name;
    bool appends;
  } cases[] = {{"reading", O_RDONLY, "plain", false},
               {"changing", O_RDWR, "plain", false},
               {"appending", O_WRONLY | O_CREAT | O_APPEND, "plain", true},
               {"making anew", O_RDWR | O_CREAT | O_EXCL, "new", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    struct stat status {};
    const int fd = openRegularFile(dir.file(c.name), c.flags, 0644, &status);
    ASSERT_GE(fd, 0);
    const int flags = ::fcntl(fd, F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_EQ((flags & O_APPEND) != 0, c.appends);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_size, std::string(c.name) == "plain" ? 5 : 0);
    ::close(fd);
  }
}

TEST(RegularFile, WhatAPathIsBeforeItIsOpened) {
  TempDir dir;
  writeFile(dir.file("plain"), "");
  EXPECT_EQ(notRegularFileError(dir.file("plain")), 0);
  EXPECT_EQ(notRegularFileError(dir.file("none")), 0);
  for (const SpecialFile& kind : specialFiles()) {
    SCOPED_TRACE(kind.what);
    std::string name(1, 'x');
    name += std::to_string(&kind - specialFiles().data());
    const std::string path = dir.file(name);
    ASSERT_TRUE(kind.make(path));
    EXPECT_EQ(fileErrorText(notRegularFileError(path)), kind.followed);
  }
}

}  // namespace
}  // namespace qel::test
