// Registry with defaults, child processes and the error log.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bromlet/errorlog.h"
#include "bromlet/lifecycle.h"
#include "bromlet/process.h"
#include "bromlet/registry.h"
#include "platform/registry.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/test_paths.h"

using namespace bromlet;
using qel::test::readFile;
using qel::test::ScriptedPrompter;
using qel::test::TempDir;

namespace {

// Points XDG_CONFIG_HOME at a temporary folder of its own for each test, so no test sees keys set
// by another. TearDown clears the variable while the folder still exists.
class RegistryFixture : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  TempDir config;
};

}  // namespace

TEST_F(RegistryFixture, GetRegValueFallsBackToTheDefault) {
  char buf[16];
  // The result is the length of the text without its closing zero: 4 for "dflt", 9 for
  // "/opt/qel/".
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "Software", "Quelmar (mp)", "Install Root", buf, sizeof buf, "dflt"), 4);
  EXPECT_STREQ(buf, "dflt");

  ASSERT_TRUE(qel::platform::registrySetValue(qel::platform::RegistryRoot::LocalMachine,
                                              "Software\\Quelmar (mp)", "Install Root", "/opt/qel/"));
  // The value is found although its name is given in lower case.
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "Software", "Quelmar (mp)", "install root", buf, sizeof buf, "dflt"), 9);
  EXPECT_STREQ(buf, "/opt/qel/");
  // The key path may also be given whole, with the second part empty.
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "Software\\Quelmar (mp)", "", "Install Root", buf, sizeof buf, "d"), 9);
  // A value longer than the buffer gives the default too.
  char small[5];
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "Software", "Quelmar (mp)", "Install Root", small, sizeof small, "no"), 2);
  EXPECT_STREQ(small, "no");
  EXPECT_EQ(GetRegValue(HKEY_LOCAL_MACHINE, "Software", "Quelmar (mp)", "Other", buf, sizeof buf, ""), 0);
}

TEST_F(RegistryFixture, OpenRegKeyCreatesMissingKeysWithParents) {
  // Shows that the parent is missing beforehand, so finding it later proves that OpenRegKey made
  // it.
  EXPECT_FALSE(qel::platform::registryKeyExists(qel::platform::RegistryRoot::CurrentUser, "Software\\Quelmar"));
  HKEY key = OpenRegKey(HKEY_CURRENT_USER, "Software\\Quelmar", "Palettes", KEY_ALL_ACCESS);
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(qel::platform::registryKeyExists(qel::platform::RegistryRoot::CurrentUser, "Software\\Quelmar"));
  EXPECT_TRUE(qel::platform::registryKeyExists(qel::platform::RegistryRoot::CurrentUser,
                                               "software\\quelmar\\palettes"));
  // The opened key serves as root of a further look-up.
  ASSERT_TRUE(qel::platform::registrySetValue(qel::platform::RegistryRoot::CurrentUser,
                                              "Software\\Quelmar\\Palettes", "Last", "rainbow.pal"));
  char buf[32];
  // With both path parts empty the value is looked up in the opened key itself.
  GetRegValue(key, "", "", "Last", buf, sizeof buf, "");
  EXPECT_STREQ(buf, "rainbow.pal");
  CloseRegKey(key);
}

TEST(SpawnDetachedProcess, FailedStartIsNotAnExitCode) {
  // With 1 as last argument the call waits for the child and returns its exit code.
  EXPECT_EQ(SpawnDetachedProcess("sh -c 'exit 1'", "", 1), 1);
  EXPECT_EQ(SpawnDetachedProcess("sh -c 'exit 0'", "", 1), 0);
  EXPECT_EQ(SpawnDetachedProcess("/no/such/program", "", 1), kSpawnFailed);
  // A failed start is reported even when the call does not wait.
  EXPECT_EQ(SpawnDetachedProcess("/no/such/program", "", 0), kSpawnFailed);
  TempDir dir;
  EXPECT_EQ(SpawnDetachedProcess("sh -c 'pwd > where.txt'", dir.path().c_str(), 1), 0);
  // The file can be read at once because the call above waited for the shell to end.
  EXPECT_EQ(readFile(dir.file("where.txt")), dir.path() + "\n");
}

TEST(ErrorLog, LineFormatKeepsTheFirstLineOnly) {
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is printed as Mar.
  when.tm_year = 2001 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 4;
  when.tm_hour = 5;
  when.tm_min = 6;
  when.tm_sec = 7;
  EXPECT_EQ(errorLogLine("ERROR: CreatePen in <SelectMyPen> failed!", "Access denied.\r\nSecond line\r\n", when),
            "Mar/04/2001 05:06:07> ERROR: CreatePen in <SelectMyPen> failed!: Access denied.");
}

TEST(ErrorLog, WritesOnlyWithALogFileAndShowsTheBoxOnRequest) {
  ScriptedPrompter prompter;
  TempDir dir;
  // An empty file name turns off the box as well as the log, even with the flag set to 1.
  szErrorLogFile[0] = '\0';
  errno = ENOENT;
  LogLastError("ERROR: nothing", 1);
  EXPECT_TRUE(prompter.prompts().empty());

  std::snprintf(szErrorLogFile, sizeof szErrorLogFile, "%s", dir.file("error.log").c_str());
  // Set directly before each call, since the logged reason comes from errno and the library calls
  // between may change it.
  errno = ENOENT;
  LogLastError("ERROR: No hdc in MoveBitMap!", 0);
  errno = ENOENT;
  LogLastError("ERROR: second", 1);
  // The name is global, so it is cleared before the folder goes and later tests do not log there.
  szErrorLogFile[0] = '\0';
  const std::string log = readFile(dir.file("error.log"));
  // The search starts at "> " because the time before it differs from run to run.
  EXPECT_NE(log.find("> ERROR: No hdc in MoveBitMap!: No such file or directory\n"), std::string::npos) << log;
  EXPECT_NE(log.find("> ERROR: second: No such file or directory\n"), std::string::npos) << log;
  // Only the second message asked for the box. ASSERT guards the subscript in the next line.
  ASSERT_EQ(prompter.prompts().size(), 1u);
  EXPECT_EQ(prompter.prompts()[0].caption, "ERROR: second");
}
