/*
 * Runs the file, process, archive and user helpers against the real system and judges them by what
 * is left on disk and in /proc as well as by what they return. Cases that write files do so in a
 * TempDir of their own. runProcess waits for its child and reports how it ended, while startChild
 * hands back a process id that childEnded is then asked about until the end is known. The archive
 * cases build their input with runProcess and the usual command-line tools, then read the
 * extraction helpers' outcome from the same kind of result.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/archive.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/userinfo.h"
#include "tests/support/test_paths.h"

using namespace qel::platform;
using qel::test::readFile;
using qel::test::TempDir;
using qel::test::writeFile;
namespace fs = std::filesystem;

TEST(PlatformFiles, CopyFileHonoursFailIfExists) {
  TempDir dir;
  writeFile(dir.file("src"), "data");
  EXPECT_TRUE(copyFile(dir.file("src"), dir.file("dst"), true));
  EXPECT_EQ(readFile(dir.file("dst")), "data");
  writeFile(dir.file("src"), "new");
  // The target exists by now, so the flag makes the copy fail, and the old "data" must survive
  // although the source already holds "new".
  EXPECT_FALSE(copyFile(dir.file("src"), dir.file("dst"), true));
  EXPECT_EQ(readFile(dir.file("dst")), "data");
  EXPECT_TRUE(copyFile(dir.file("src"), dir.file("dst"), false));
  EXPECT_EQ(readFile(dir.file("dst")), "new");
  EXPECT_FALSE(copyFile(dir.file("missing"), dir.file("dst2"), false));
  EXPECT_FALSE(fs::exists(dir.file("dst2")));
  // The two entries are src and dst; neither the refused copy nor the one without a source may add
  // a third.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 2);  // no temporary left
}

TEST(PlatformFiles, MakeWritableAndUniqueNames) {
  TempDir dir;
  writeFile(dir.file("ro"), "x");
  // Replacing the permissions with owner_read alone clears the write bit, so the bit found below
  // can only come from makeFileWritable.
  fs::permissions(dir.file("ro"), fs::perms::owner_read, fs::perm_options::replace);
  EXPECT_TRUE(makeFileWritable(dir.file("ro")));
  EXPECT_TRUE((fs::status(dir.file("ro")).permissions() & fs::perms::owner_write) != fs::perms::none);

  const std::string a = createUniqueFile(dir.path(), "QEL", ".tmp");
  // Same folder, prefix and ending as before: the first file is already on disk, so the second
  // call has to find another name.
  const std::string b = createUniqueFile(dir.path(), "QEL", ".tmp");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::exists(a));
  EXPECT_EQ(fs::path(a).parent_path(), fs::path(dir.path()));
  EXPECT_EQ(fs::path(a).filename().string().rfind("QEL", 0), 0u);
  // The folder does not exist, and the failure shows as an empty name.
  EXPECT_TRUE(createUniqueFile(dir.file("no/such"), "x", "").empty());
}

TEST(PlatformFiles, RemoveTreeOnlyInsideItsRoot) {
  TempDir dir;
  fs::create_directories(dir.file("tmp/work/deep"));
  writeFile(dir.file("tmp/work/deep/f"), "x");
  writeFile(dir.file("keep"), "x");
  EXPECT_FALSE(removeTreeInside(dir.file("tmp"), dir.file("tmp")));           // the root itself
  // As text this path begins with the root, yet its ".." leads to the file beside it, so comparing
  // prefixes alone would let it through.
  EXPECT_FALSE(removeTreeInside(dir.file("tmp/../keep"), dir.file("tmp")));   // escapes the root
  EXPECT_FALSE(removeTreeInside("", dir.file("tmp")));
  EXPECT_FALSE(removeTreeInside(dir.path(), dir.file("tmp")));
  EXPECT_TRUE(fs::exists(dir.file("keep")));
  // The root is given with a trailing slash here and without one above; the spelling must not
  // matter.
  EXPECT_TRUE(removeTreeInside(dir.file("tmp/work"), dir.file("tmp") + "/"));
  EXPECT_FALSE(fs::exists(dir.file("tmp/work")));
  EXPECT_TRUE(fs::exists(dir.file("tmp")));
}

TEST(PlatformProcess, CommandLinesSplitLikeAShellWithoutOne) {
  // Quotes of either kind hold a word together and are dropped, and an empty pair still counts as
  // an argument, which makes five.
  EXPECT_EQ(splitCommandLine("gzip -d \"my file.gz\" 'a b' \"\""),
            (std::vector<std::string>{"gzip", "-d", "my file.gz", "a b", ""}));
  TempDir dir;
  // No shell: a ';' is an argument, not a second command.
  const auto r = runProcess({"echo", "a;", "touch", dir.file("hacked")}, "", true);
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(fs::exists(dir.file("hacked")));
  // A program that cannot be run shows in started; a program that ran and failed, as below, has
  // started set and its own exit code.
  const auto failed = runProcess({"/no/such/program"}, "", true);
  EXPECT_FALSE(failed.started);
  const auto code = runProcess({"sh", "-c", "exit 3"}, "", true);
  EXPECT_TRUE(code.started);
  EXPECT_EQ(code.exitCode, 3);
}

// Every child reads an empty standard input and runs in a session of its
// own, without a terminal, so that no tool can wait for an answer there; and
// no wait on a child is longer than its time-out.
TEST(PlatformProcess, ChildrenHaveNoInputNoTerminalAndABoundedWait) {
  TempDir dir;
  // "read" meets the end of its input at once instead of waiting.
  const auto reads = runProcess({"sh", "-c", "read answer; exit 7"}, "", true, 20000);
  // A shell stuck in "read" would be ended by the time-out; the code 7 shows that the script went
  // on past it.
  EXPECT_FALSE(reads.timedOut);
  EXPECT_EQ(reads.exitCode, 7);
  // Fields 6 and 7 of its stat: its session, which is not ours, and its
  // controlling terminal, none (0); its input: /dev/null.
  // The file to write is the script's $0: a path with spaces stays one word.
  const std::string probe = "set -- $(cat /proc/$$/stat); echo \"$6 $7 $(readlink /proc/$$/fd/0)\" > \"$0\"";
  const std::string ourSession = std::to_string(::getsid(0));
  std::string session, terminal, input;
  ASSERT_EQ(runProcess({"sh", "-c", probe, dir.file("probe")}, "", true).exitCode, 0);
  std::istringstream(readFile(dir.file("probe"))) >> session >> terminal >> input;
  EXPECT_NE(session, ourSession);
  EXPECT_EQ(terminal, "0");
  EXPECT_EQ(input, "/dev/null");
  // The loop below takes any content as the second child's answer, so the first child's file has
  // to go before that child starts.
  fs::remove(dir.file("probe"));
  ASSERT_NE(startDetached({"sh", "-c", probe, dir.file("probe")}, ""), 0);
  // startDetached does not wait for the child, so its file is polled for up to 500 times 20 ms, 10
  // seconds.
  for (int i = 0; i < 500 && readFile(dir.file("probe")).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::istringstream(readFile(dir.file("probe"))) >> session >> terminal >> input;
  EXPECT_NE(session, ourSession);
  EXPECT_EQ(terminal, "0");
  EXPECT_EQ(input, "/dev/null");

  const auto began = std::chrono::steady_clock::now();
  const auto slow = runProcess({"sleep", "30"}, "", true, 300);
  EXPECT_TRUE(slow.timedOut);
  // A child ended by its time-out counts as crashed as well.
  EXPECT_TRUE(slow.crashed);
  // Well below the 30 seconds of the sleep, so it was the time-out that ended the wait and not the
  // child.
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
}

// A child's end is learnt whenever it comes, without waiting for it, and the
// child is reaped then: no zombie stays.
TEST(PlatformProcess, AChildsEndIsLearntWithoutWaitingAndItIsReaped) {
  // Each end is the expected exit code and crashed flag: a child killed by a signal has no code of
  // its own and reports 0 with crashed set.
  const struct {
    const char* what;
    std::vector<std::string> args;
    ChildEnd end;
  } cases[] = {
      {"failing at once", {"sh", "-c", "exit 3"}, {3, false}},
      {"failing after a while", {"sh", "-c", "sleep 1; exit 4"}, {4, false}},
      {"killed", {"sh", "-c", "kill -9 $$"}, {0, true}},
      {"ending well", {"true"}, {0, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const long long pid = startChild(c.args);
    ASSERT_NE(pid, 0);
    ChildEnd end;
    const auto began = std::chrono::steady_clock::now();
    while (!childEnded(pid, end)) {
      // Bounds the polling, so that an end that is never reported fails the test instead of
      // hanging it.
      ASSERT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(end.exitCode, c.end.exitCode);
    EXPECT_EQ(end.crashed, c.end.crashed);
    // A zombie keeps its entry in /proc until its parent has waited for it, so a missing entry
    // means the child was reaped.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid))) << "reaped, no zombie";
  }
  EXPECT_EQ(startChild({"/no/such/program"}), 0);
  const long long running = startChild({"sleep", "30"});
  ChildEnd end;
  EXPECT_FALSE(childEnded(running, end)) << "asking does not wait";
  ::kill(static_cast<pid_t>(running), SIGKILL);
  while (!childEnded(running, end)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(PlatformArchives, GzipUnzipAndTarOnGeneratedArchives) {
  TempDir dir;
  writeFile(dir.file("a.nc"), "netcdf bytes");
  ASSERT_EQ(runProcess({"gzip", "-k", dir.file("a.nc")}, "", true).exitCode, 0);
  // Moved out of the way, so that the a.nc read below can only have come out of the archive.
  fs::rename(dir.file("a.nc"), dir.file("orig.nc"));
  const auto g = gunzipFile(dir.file("a.nc.gz"));
  EXPECT_TRUE(g.started);
  EXPECT_EQ(g.exitCode, 0);
  EXPECT_EQ(readFile(dir.file("a.nc")), "netcdf bytes");
  EXPECT_NE(gunzipFile(dir.file("missing.gz")).exitCode, 0);

  fs::create_directories(dir.file("in/sub"));
  writeFile(dir.file("in/sub/m.csv"), "x,y");
  // Run from the temporary folder, so that the member is stored as in/sub/m.csv and there are
  // folders to drop.
  ASSERT_EQ(runProcess({"zip", "-q", "-r", dir.file("z.zip"), "in"}, dir.path(), true).exitCode, 0);
  fs::create_directories(dir.file("out"));
  EXPECT_EQ(unzipJunkPaths(dir.file("z.zip"), dir.file("out")).exitCode, 0);
  EXPECT_EQ(readFile(dir.file("out/m.csv")), "x,y");  // folders dropped

  ASSERT_EQ(runProcess({"tar", "-czf", dir.file("t.tgz"), "-C", dir.path(), "in"}, "", true).exitCode, 0);
  fs::create_directories(dir.file("untar"));
  EXPECT_EQ(untar(dir.file("t.tgz"), dir.file("untar"), true).exitCode, 0);
  // Unlike the unzip helper, untar keeps the folders of the archive.
  EXPECT_EQ(readFile(dir.file("untar/in/sub/m.csv")), "x,y");
}

// An archive whose members need a password: unzip cannot ask for it, fails
// at once and extracts nothing.
TEST(PlatformArchives, AnEncryptedZipFailsWithoutWaiting) {
  TempDir dir;
  writeFile(dir.file("cast_ct1.csv"), "CTD,20070314SIO\n");
  // With -P zip takes the password from its arguments and does not ask for one.
  ASSERT_EQ(runProcess({"zip", "-q", "-P", "secret", dir.file("locked.zip"), "cast_ct1.csv"}, dir.path(), true)
                .exitCode,
            0);
  fs::create_directories(dir.file("out"));
  const auto began = std::chrono::steady_clock::now();
  const auto r = unzipJunkPaths(dir.file("locked.zip"), dir.file("out"));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
  EXPECT_TRUE(r.started);
  EXPECT_FALSE(r.timedOut);
  EXPECT_GT(r.exitCode, 2);
  EXPECT_FALSE(fs::exists(dir.file("out/cast_ct1.csv")));
}

TEST(PlatformUser, NamesAreNeverEmpty) {
  // The names differ from machine to machine, so only their presence can be checked.
  EXPECT_FALSE(loginName().empty());
  EXPECT_FALSE(hostName().empty());
}
