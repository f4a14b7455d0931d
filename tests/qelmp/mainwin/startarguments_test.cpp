// The command line walk: options, command files, archives and files to open.
#include "qelmp/mainwin/startarguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qel {
namespace {

// Records what the walk asks for.
class RecordingHandler : public StartupArgumentHandler {
 public:
  bool refuseClose = false;        // the user cancels the close
  std::string closingCommandFile;  // a command file whose "quit" closes the window
  std::vector<std::string> brokenArchives;
  std::vector<std::string> calls;

  void closeMainWindow() override {
    calls.push_back("close");
    closed_ = !refuseClose;
  }
  bool mainWindowClosed() const override { return closed_; }
  void runCommandFile(const std::string& path) override {
    calls.push_back("cmd " + path);
    if (path == closingCommandFile) closed_ = true;
  }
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

struct WalkCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> calls;
  bool stillOpen;
};

TEST(StartArguments, WalkInOrder) {
  const WalkCase cases[] = {
      {"nothing", {"qelmp"}, {}, true},
      {"quit stops the walk", {"qelmp", "a", "-q", "b"}, {"open a.var", "close"}, false},
      {"quit first", {"qelmp", "-q", "b.var"}, {"close"}, false},
      {"any option holding -q", {"qelmp", "--quit"}, {"close"}, false},
      {"command file then file", {"qelmp", "-x", "run.cmd", "c.var"}, {"cmd run.cmd", "open c.var"}, true},
      {"trailing -x runs nothing", {"qelmp", "c.var", "-x"}, {"open c.var"}, true},
      {"no extension gets .var", {"qelmp", "/data/sec/a24"}, {"open /data/sec/a24.var"}, true},
      {"extension kept", {"qelmp", "x.nc", "y.txt"}, {"open x.nc", "open y.txt"}, true},
      {"zip unpacked first", {"qelmp", "data.zip"}, {"unpack data.zip", "open /tmp/QELdata.nc"}, true},
      {"gz and tgz too",
       {"qelmp", "a.gz", "b.tgz"},
       {"unpack a.gz", "open /tmp/QELa.nc", "unpack b.tgz", "open /tmp/QELb.nc"},
       true},
      {"names that only contain -q or -x are files",
       {"qelmp", "run-q1.var", "my-x"},
       {"open run-q1.var", "open my-x.var"},
       true},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHandler handler;
    EXPECT_EQ(walkStartupArguments(c.args, handler), c.stillOpen);
    EXPECT_EQ(handler.calls, c.calls);
  }
}

TEST(StartArguments, ArchiveThatCannotBeUnpackedIsSkipped) {
  RecordingHandler handler;
  handler.brokenArchives = {"bad.gz"};
  EXPECT_TRUE(walkStartupArguments({"qelmp", "bad.gz", "next"}, handler));
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"unpack bad.gz", "open next.var"}));
}

TEST(StartArguments, WindowKeptOpenByTheUserLetsTheWalkGoOn) {
  RecordingHandler handler;
  handler.refuseClose = true;
  EXPECT_TRUE(walkStartupArguments({"qelmp", "-q", "b.nc"}, handler));
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"close", "open b.nc"}));
}

TEST(StartArguments, CommandFileThatClosesTheWindowEndsTheWalk) {
  RecordingHandler handler;
  handler.closingCommandFile = "quit.cmd";
  EXPECT_FALSE(walkStartupArguments({"qelmp", "-x", "quit.cmd", "after.var"}, handler));
  EXPECT_EQ(handler.calls, (std::vector<std::string>{"cmd quit.cmd"}));
}

}  // namespace
}  // namespace qel
