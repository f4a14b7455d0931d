// The collection log of the real main window names who changed the
// collection: with settings that name no user and no host, the login's
// user and host, as the system knows them.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class LogAuthorTest : public P16CWindowTest {
 protected:
  void writeUserSettings(const std::string& tree) override {
    writeFile(home + ".qel_lx", "[Setup]\nQELMPHOME = " + tree + "\nQELMPTEMP = " + temp + "\n");
  }
};

TEST_F(LogAuthorTest, SettingsWithoutUserAndHostLeaveTheLoginsNames) {
  const passwd* login = ::getpwuid(::geteuid());
  ASSERT_NE(login, nullptr);
  char host[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
  openP16C("log");
  editPosition(200.0f, 10.0f);
  const std::string log = readFile(root.file("log.log"));
  const size_t last = log.rfind('\n', log.size() - 2);
  const std::string line = log.substr(last == std::string::npos ? 0 : last + 1);
  EXPECT_NE(line.find("> " + std::string(login->pw_name) + ":" + host + " EDITHEADER"), std::string::npos) << line;
}

}  // namespace
}  // namespace qel::test
