// The command line walk: options, command files, archives and files to open.
#include "qelmp/mainwin/startarguments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qel {
namespace {

// Records what the walk asks for.
class RecordingHandler : public StartupArgumentHandler {
 public:
  bool refuseClose = false;        // the user cancels the close
  std::string failingCommandFile;  // a command file that fails
  std::vector<std::string> brokenArchives;
  // All four callbacks append to this one list, so comparing it checks the order across closes,
  // command files, archives and opens, not just which calls were made.
  std::vector<std::string> calls;

  // A refused close is still recorded, but closed_ stays false, so the walk can learn of the
  // refusal only by asking mainWindowClosed().
  void closeMainWindow() override {
    calls.push_back("close");
    closed_ = !refuseClose;
  }
  bool mainWindowClosed() const override { return closed_; }
  // The window counts as closed even when the file fails, so only the return value tells
  // CommandFileFailed from Closed.
  bool runCommandFile(const std::string& path) override {
    calls.push_back("cmd " + path);
    closed_ = true;  // a command file always ends with the window closed
    return path != failingCommandFile;
  }
  // Records the path as given, then rewrites it in place: "data.zip" is cut at its last dot and
  // becomes "/tmp/QELdata.nc", the name the walk must then open. A broken archive returns false
  // with path untouched.
  bool prepareArchive(std::string& path) override {
    calls.push_back("unpack " + path);
    for (const std::string& broken : brokenArchives)
      if (broken == path) return false;
    path = "/tmp/QEL" + path.substr(0, path.rfind('.')) + ".nc";
    return true;
  }
  void openFile(const std::string& path) override { calls.push_back("open " + path); }

 private:
  bool closed_ = false;
};

// args starts with the program's name, as argv does, and no expected call may mention it; calls is
// the complete list in order.
struct WalkCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> calls;
  StartupWalk result;
};

constexpr StartupWalk kOpen = StartupWalk::Running;
constexpr StartupWalk kClosed = StartupWalk::Closed;

TEST(StartArguments, WalkInOrder) {
  const WalkCase cases[] = {
      {"nothing", {"qelmp"}, {}, kOpen},
      {"quit stops the walk", {"qelmp", "a", "-q", "b"}, {"open a.var", "close"}, kClosed},
      {"quit first", {"qelmp", "-q", "b.var"}, {"close"}, kClosed},
      {"any option holding -q", {"qelmp", "--quit"}, {"close"}, kClosed},
      {"a command file ends the program", {"qelmp", "-x", "run.cmd", "c.var"}, {"cmd run.cmd"}, kClosed},
      {"files before it are opened first", {"qelmp", "c.var", "-x", "run.cmd"}, {"open c.var", "cmd run.cmd"},
       kClosed},
      {"a failing command file", {"qelmp", "-x", "bad.cmd"}, {"cmd bad.cmd"}, StartupWalk::CommandFileFailed},
      {"-x without its file fails", {"qelmp", "c.var", "-x"}, {"open c.var"}, StartupWalk::CommandFileFailed},
      {"no extension gets .var", {"qelmp", "/data/sec/a24"}, {"open /data/sec/a24.var"}, kOpen},
      {"extension kept", {"qelmp", "x.nc", "y.txt"}, {"open x.nc", "open y.txt"}, kOpen},
      {"zip unpacked first", {"qelmp", "data.zip"}, {"unpack data.zip", "open /tmp/QELdata.nc"}, kOpen},
      {"gz and tgz too",
       {"qelmp", "a.gz", "b.tgz"},
       {"unpack a.gz", "open /tmp/QELa.nc", "unpack b.tgz", "open /tmp/QELb.nc"},
       kOpen},
      {"names that only contain -q or -x are files",
       {"qelmp", "run-q1.var", "my-x"},
       {"open run-q1.var", "open my-x.var"},
       kOpen},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new handler for each case, since closed_ and calls would otherwise carry over from the
    // case before.
    RecordingHandler handler;
    handler.failingCommandFile = "bad.cmd";
    EXPECT_EQ(walkStartupArguments(c.args, handler), c.result);
    EXPECT_EQ(handler.calls, c.calls);
    // Only an argument that is exactly "-x" counts, wherever it stands: true even when no file
    // follows it, false for "my-x".
    EXPECT_EQ(hasCommandFileOption(c.args), std::find(c.args.begin(), c.args.end(), "-x") != c.args.end());
  }
}

TEST(StartArguments, ArchiveThatCannotBeUnpackedIsSkipped) {
  RecordingHandler handler;
  handler.brokenArchives = {"bad.gz"};
  EXPECT_EQ(walkStartupArguments({"qelmp", "bad.gz", "next"}, handler), kOpen);
  // The failed archive leaves no open call, and the walk still reaches "next".
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"unpack bad.gz", "open next.var"}));
}

TEST(StartArguments, WindowKeptOpenByTheUserLetsTheWalkGoOn) {
  RecordingHandler handler;
  handler.refuseClose = true;
  // Running, not Closed, because the handler still reports an open window after "-q"; the file
  // behind the option is then opened.
  EXPECT_EQ(walkStartupArguments({"qelmp", "-q", "b.nc"}, handler), kOpen);
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"close", "open b.nc"}));
}

}  // namespace
}  // namespace qel
