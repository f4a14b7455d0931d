// The qelmp program of the build's installation tree, started as a user would.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "qelmp/mainwin/batchcommands.h"
#include "qelmp/session/files/configfile.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/command_file_runs.h"
#include "tests/qelmp/mainwin/window/damaged_copies.h"
#include "tests/qelmp/mainwin/window/p16c_collection.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/silent_server.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

// The program runs on the same offscreen screen as the test.
int screenWidth() { return QGuiApplication::primaryScreen()->availableGeometry().width(); }

TEST(Program, QuitOptionEndsTheProgramCleanly) {
  const TestUser user;  // the program inherits its HOME and the offscreen platform
  prepare(user);

  QProcess program;
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QString::fromStdString(kProgramTree + "bin_lx/qelmp"), {"-q"});
  ASSERT_TRUE(program.waitForFinished(60000)) << "qelmp -q did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();

  // It closed as File > Exit does (the settings), and its temporary files
  // (the logo picture among them) went with its folder.
  EXPECT_TRUE(std::filesystem::is_empty(user.temp));
  RConfigFile settings(QString::fromStdString(user.home + ".qel_lx"));
  settings.setGroup("Geometry");
  EXPECT_GE(settings.readNumEntry("Width", -1), screenWidth() * 8 / 10) << "most of the screen";
}

// Runs the program of the build's installation tree on the arguments in the
// working folder; its exit code, or -1 when it did not end normally within
// a minute.
int runProgram(const QStringList& arguments, std::string* output, const std::string& folder = {}) {
  QProcess program;
  program.setProcessChannelMode(QProcess::MergedChannels);
  if (!folder.empty()) program.setWorkingDirectory(QString::fromStdString(folder));
  program.start(QString::fromStdString(kProgramTree + "bin_lx/qelmp"), arguments);
  const bool ended = program.waitForFinished(60000);
  if (output) *output = program.readAll().toStdString();
  return ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
}

// A run on a command file in a fresh home cannot ask for the installation's
// set-up: it says so, fails, and leaves the home without a settings file.
TEST(Program, CommandFileRunInAFreshHomeFailsAndWritesNoSettings) {
  const TestUser user;
  std::filesystem::create_directories(user.home);
  std::filesystem::create_directories(user.temp);
  const std::string base = user.root.file("a24");
  makeCollection(user.temp, base, 3);
  writeFile(user.root.file("run.cmd"), "open_collection " + base + ".var\nquit\n");
  std::string output;
  EXPECT_EQ(runProgram({"-x", QString::fromStdString(user.root.file("run.cmd"))}, &output), 1) << output;
  EXPECT_NE(output.find("QEL Quick Installation"), std::string::npos) << output;
  EXPECT_FALSE(std::filesystem::exists(base + ".inv")) << "nothing of the command file ran";
  EXPECT_FALSE(std::filesystem::exists(user.home + ".qel_lx"));
}

// A run on a command file reads the user's settings and writes none of
// them: the user's next start opens the window where the user left it, with
// the collections the user opened listed, not those of the command file.
TEST(Program, CommandFileRunsWithoutTheUserAndLeavesTheSettingsAsTheyWere) {
  const TestUser user;
  prepare(user);
  const std::string base = user.root.file("a24");
  makeCollection(user.temp, base, 3);
  const std::string mine = user.root.file("mine");
  makeCollection(user.temp, mine, 2);
  ASSERT_FALSE(std::filesystem::exists(base + ".inv"));
  // The user's own session before: the settings as the program writes them.
  std::string output;
  ASSERT_EQ(runProgram({QString::fromStdString(mine + ".var"), "-q"}, &output), 0) << output;
  const std::string settingsFile = user.home + ".qel_lx";
  {
    // Where the user left the window: larger than the offscreen screen,
    // which a run would store as the size it got.
    RConfigFile settings(QString::fromStdString(settingsFile));
    settings.setGroup("Geometry");
    settings.writeEntry("Left", 40);
    settings.writeEntry("Top", 30);
    settings.writeEntry("Width", 2500);
    settings.writeEntry("Height", 1900);
  }
  const std::string before = readFile(settingsFile);
  ASSERT_NE(before.find("File0 = " + mine), std::string::npos) << before;
  ASSERT_NE(before.find("Width = 2500"), std::string::npos) << before;
  writeFile(user.root.file("run.cmd"), "# open and leave\n"
                                       "open_collection " + base + ".var   # three stations\n"
                                       "export_graphics " + user.root.file("map.png") + ",0,72\n"
                                       "quit\n");

  EXPECT_EQ(runProgram({"-x", QString::fromStdString(user.root.file("run.cmd"))}, &output), 0) << output;
  // The collection was opened (its inventory built) and drawn; the
  // settings file holds what it held, byte for byte.
  EXPECT_TRUE(std::filesystem::exists(base + ".inv"));
  EXPECT_TRUE(std::filesystem::exists(user.root.file("map.png")));
  EXPECT_EQ(readFile(settingsFile), before);
}

// A collection named on the command line relative to the working folder
// (as `make run` names the sample) is listed among the recent files by its
// absolute path, which opens it from any folder.
TEST(Program, ACollectionNamedFromTheWorkingFolderIsListedByItsAbsolutePath) {
  const TestUser user;
  prepare(user);
  const std::string base = user.root.file("data/a24");
  std::filesystem::create_directories(user.root.file("data"));
  makeCollection(user.temp, base, 3);

  std::string output;
  ASSERT_EQ(runProgram({"data/a24.var", "-q"}, &output, user.root.path()), 0) << output;

  RConfigFile settings(QString::fromStdString(user.home + ".qel_lx"));
  settings.setGroup("Recent Files");
  const std::filesystem::path listed = settings.readEntry("File0", "").toStdString();
  EXPECT_TRUE(listed.is_absolute()) << listed;
  EXPECT_EQ(std::filesystem::weakly_canonical(listed), std::filesystem::weakly_canonical(base));
}

// The program draws the station map of the collection it opens and writes
// it as a picture and as a document of the command file: one blue dot per
// station; the world's coastline filled under the dots and outlined once,
// over them.
TEST(Program, CommandFileWritesTheStationMap) {
  const TestUser user;
  prepare(user);
  const std::string base = user.root.file("a24");
  makeCollection(user.temp, base, 4, {}, [](int n) { return std::pair<float, float>(301.3f + 9.7f * n, -37.1f + 8.3f * n); });
  const std::string map = user.root.file("map.png");
  const std::string document = user.root.file("map.eps");
  writeFile(user.root.file("run.cmd"), "open_collection " + base + ".var\n"
                                       "export_graphics " + document + ",0,150\n"
                                       "export_graphics " + map + ",0,150\n"
                                       "quit\n");
  QProcess program;
  program.setProcessChannelMode(QProcess::MergedChannels);
  program.start(QString::fromStdString(kProgramTree + "bin_lx/qelmp"),
                {"-x", QString::fromStdString(user.root.file("run.cmd"))});
  ASSERT_TRUE(program.waitForFinished(120000)) << "qelmp -x did not end";
  EXPECT_EQ(program.exitCode(), 0) << program.readAll().toStdString();
  const QImage picture(QString::fromStdString(map));
  ASSERT_FALSE(picture.isNull());
  // Dots of the default dot colour stand apart.
  const int blue = stationDotPixels(picture);
  EXPECT_GT(blue, 4);
  EXPECT_LT(blue, 4 * 200);

  EXPECT_TRUE(coastlineOnceOverTheStations(readFile(document)));
}

// --- command files, unattended -------------------------------------------------

// A message box's text as one line of standard error gives it.
std::string asOneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\n';
    if (!(blank && !line.empty() && line.back() == ' ')) line += blank ? ' ' : c;
  }
  return line;
}

// A folder in which no file can be made, also for the super-user (who may
// write into any folder of mode 0555): then the system's own.
std::string readOnlyFolder(const TempDir& root) {
  const std::string folder = root.file("read-only");
  std::filesystem::create_directories(folder);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::replace);
  const std::string probe = folder + "/probe";
  if (std::FILE* f = std::fopen(probe.c_str(), "w")) {
    std::fclose(f);
    std::remove(probe.c_str());
    return "/sys";
  }
  return folder;
}

// Every way a command file can fail ends the program within 10 s with a
// non-zero status and one line on standard error naming the file, the line
// and the reason; a good file ends it with 0 and no such line. Nothing
// waits for an answer. The 10 s count from the end of the program's own
// work: opening the collection draws its world map, which takes several
// seconds in the sanitized build, as long as the good file (run first)
// takes.
TEST(Program, ACommandFileEndsTheProgramWithItsOutcome) {
  const TestUser user;
  prepare(user);
  const std::string base = user.root.file("a24");
  makeCollection(user.temp, base, 3);
  const std::string open = "open_collection " + base + ".var\n";
  const std::string map = user.root.file("map.png");
  const std::string readOnly = readOnlyFolder(user.root);
  std::string randomBytes;
  for (int i = 0; i < 3000; ++i) randomBytes += static_cast<char>((i * 7919 + 13) % 256);
  const std::string missing = user.root.file("none.var");

  struct Case {
    const char* what;
    std::string text;  // of the command file; none for a file that is not there
    bool exists;
    int exitCode;
    std::string report;  // the line after the file's name; empty: none
  };
  const Case good = {"a good file", open + "export_graphics " + map + ",0,40\nquit\n", true, 0, ""};
  const Case cases[] = {
      good,
      {"a collection that does not exist", "open_collection " + missing + "\nquit\n", true, 1,
       ":1: open_collection: Collection " + missing + " does not exist!"},
      {"a read-only output folder", open + "export_graphics " + readOnly + "/map.png,0,150\n", true, 1,
       ":2: export_graphics: no file can be written into the folder " + readOnly + ": Permission denied"},
      {"a window the layout does not have", open + "export_graphics " + map + ",17,150\n", true, 1,
       ":2: export_graphics: window 17 is not part of the current layout"},
      {"a window that cannot be", open + "export_graphics " + map + ",999,150\n", true, 1,
       ":2: export_graphics: there is no window 999 (-1 the whole layout, 0 the station map, 1..20 a data window)"},
      {"a resolution that would ask", open + "export_graphics " + map + ",0,0\n", true, 1,
       ":2: export_graphics: the resolution 0 is not between 1 and 1200 dots per inch"},
      {"random bytes", randomBytes, true, 1, ""},
      {"a command file that is not there", "", false, 1,
       ": the command file cannot be read: No such file or directory"},
      {"an unknown keyword", open + "print " + map + "\nquit\n", true, 1,
       ":2: unknown command \"print\" (open_collection, load_cfg, export_graphics, export_data or quit)"},
      {"a line of ten million characters", "open_collection /" + std::string(10000000, 'x') + "\n", true, 1,
       ":1: the line is longer than " + std::to_string(kMaxBatchLineLength) + " characters"},
      {"a good file without quit", open + "export_graphics " + map + ",-1,30\n", true, 0, ""},
  };
  double openingSeconds = 0.0;  // what the good file takes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = user.root.file("run.cmd");
    std::filesystem::remove(file);
    if (c.exists) writeFile(file, c.text);
    std::filesystem::remove(map);
    // The good file sets the measure. A failing file must end within 10 s
    // of the program's own work; a good file need only end (the whole
    // layout takes longer to draw than the map alone, more so on a loaded
    // machine).
    const bool fails = c.exitCode != 0;
    const double opening = c.text.rfind(open, 0) == 0 ? openingSeconds : 0.0;
    const double limit = c.what == good.what ? 180.0 : fails ? 10.0 + opening : 180.0 + 2 * opening;
    const CommandFileRun run = runOnCommandFile(file, static_cast<int>(limit) + 1);
    ASSERT_TRUE(run.ended) << "still running after " << limit << " s";
    EXPECT_LT(run.seconds, limit);
    if (c.what == good.what) openingSeconds = run.seconds;
    EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
    const std::vector<std::string> reports = run.reports(file);
    if (c.exitCode == 0) {
      EXPECT_TRUE(reports.empty()) << run.standardError;
      EXPECT_FALSE(QImage(QString::fromStdString(map)).isNull());
    } else if (c.report.empty()) {  // the first line of random bytes that holds anything
      ASSERT_EQ(reports.size(), 1u) << run.standardError;
      EXPECT_NE(reports[0].find(": unknown command \""), std::string::npos) << reports[0];
      // Given to the terminal escaped, not as the file's raw bytes: well-formed
      // UTF-8 (as Qt's decoder reads it back unchanged) without controls.
      const QByteArray bytes = QByteArray::fromStdString(reports[0]);
      EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes) << reports[0];
      const auto control = [](char ch) { return (ch >= 0 && ch < 0x20) || ch == 0x7F; };
      EXPECT_TRUE(std::none_of(reports[0].begin(), reports[0].end(), control)) << reports[0];
      EXPECT_NE(reports[0].find("\\x"), std::string::npos) << "the file's other bytes are shown as \\xNN";
    } else {
      EXPECT_EQ(reports, std::vector<std::string>{file + c.report}) << run.standardError.substr(0, 2000);
    }
  }
}

// export_data to a FIFO and over a read-only file: refused before anything
// is written, the command file ends with exit status 1 and the reason, and
// the target is as it was. The superuser writes any file, so where the
// tests run as root the program runs as an unprivileged user.
TEST(Program, AnExportToAFifoOrAReadOnlyFileIsRefusedAndLeavesItAsItWas) {
  namespace fs = std::filesystem;
  const TestUser user;
  prepare(user);
  const std::string base = user.root.file("a24");
  makeCollection(user.temp, base, 3);
  const std::string fifo = user.root.file("pipe.txt"), readOnly = user.root.file("kept.txt");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  writeFile(readOnly, "the old export\n");
  struct Case {
    const char* what;
    std::string target, cause;
  };
  const Case cases[] = {
      {"a FIFO", fifo, "Is a FIFO (named pipe), not a regular file"},
      {"a read-only file", readOnly, "Permission denied"},
  };
  std::vector<std::string> commandFiles;
  for (const Case& c : cases) {
    commandFiles.push_back(user.root.file(fs::path(c.target).stem().string() + ".cmd"));
    writeFile(commandFiles.back(), "open_collection " + base + ".var\nexport_data " + c.target + "\nquit\n");
  }
  ::chmod(readOnly.c_str(), 0444);
  const bool superuser = ::geteuid() == 0;
  if (superuser) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(user.root.path()))
      ASSERT_EQ(::lchown(e.path().c_str(), 65534, 65534), 0) << e.path();
    ASSERT_EQ(::chown(user.root.path().c_str(), 65534, 65534), 0);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    QProcess program;
    if (superuser)
      program.setChildProcessModifier([] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(120);
      });
    startOnCommandFile(program, commandFiles[i]);
    const CommandFileRun run = finishedRun(program, 120, std::chrono::steady_clock::now());
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 1) << run.standardError.substr(0, 2000);
    EXPECT_EQ(run.reports(commandFiles[i]),
              std::vector<std::string>{commandFiles[i] + ":2: export_data: Could not write " + cases[i].target + "! " +
                                       cases[i].cause + "."})
        << run.standardError.substr(0, 2000);
  }
  struct stat pipe {};
  ASSERT_EQ(::lstat(fifo.c_str(), &pipe), 0);
  EXPECT_TRUE(S_ISFIFO(pipe.st_mode)) << "the FIFO is a FIFO still";
  EXPECT_EQ(readFile(readOnly), "the old export\n");
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(user.root.path()))
    if (e.path().stem() != "a24") names.push_back(e.path().filename().string());  // the collection's own files
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"home", "kept.cmd", "kept.txt", "pipe.cmd", "pipe.txt", "tmp"}))
      << "nothing of the exports is left beside them";
}

// Files that open_collection cannot open: each failure names the file as
// the user gave it (not the copy a compressed file is unpacked into) and
// the cause (the netCDF library's text where it has one), and no listing
// of a netCDF file that did not open is left beside it.
TEST(Program, AnOpenThatFailsNamesTheUsersFileAndTheCause) {
  namespace fs = std::filesystem;
  const TestUser user;
  prepare(user);
  const std::string dir = user.root.file("in/");
  fs::create_directories(dir);
  std::string randomBytes;
  for (int i = 0; i < 3000; ++i) randomBytes += static_cast<char>((i * 7919 + 13) % 256);
  writeFile(dir + "empty.txt", "");
  writeFile(dir + "empty.nc", "");
  writeFile(dir + "random.nc", randomBytes);
  writeFile(dir + "packed.nc", randomBytes);
  ASSERT_EQ(platform::runProcess({"gzip", "-f", dir + "packed.nc"}, "", true).exitCode, 0);  // packed.nc.gz
  writeFile(dir + "notgzip.nc.gz", randomBytes);
  writeFile(dir + "pair.cdl", "netcdf pair {\ndimensions:\n\tz = 2 ;\nvariables:\n\tfloat z(z) ;\ndata:\n z = 5, 15 ;\n}\n");
  ASSERT_EQ(platform::runProcess({"ncgen", "-o", dir + "pair.nc", dir + "pair.cdl"}, "", true).exitCode, 0);
  struct Case {
    std::string file;
    std::string report;
  };
  const Case cases[] = {
      {"empty.txt", "File " + dir + "empty.txt is empty: there is nothing to import."},
      {"empty.nc", "Could not open file: " + dir + "empty.nc NetCDF: Unknown file format: the file is empty."},
      {"random.nc", "Could not open file: " + dir + "random.nc NetCDF: Unknown file format."},
      {"packed.nc.gz", "Could not open file: " + dir + "packed.nc.gz NetCDF: Unknown file format."},
      {"notgzip.nc.gz", "The file " + dir + "notgzip.nc.gz cannot be read as a gzip file"},
      {"pair.nc", "it needs the dialog \"Define netCDF Emulation\", which a command file cannot answer"},
  };
  std::vector<std::string> commandFiles;
  for (const Case& c : cases) {
    commandFiles.push_back(user.root.file(c.file + ".cmd"));
    writeFile(commandFiles.back(), "open_collection " + dir + c.file + "\nquit\n");
  }
  const std::vector<CommandFileRun> runs = runOnCommandFiles(commandFiles, 120);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].file);
    ASSERT_TRUE(runs[i].ended);
    EXPECT_EQ(runs[i].exitCode, 1);
    const std::vector<std::string> reports = runs[i].reports(commandFiles[i]);
    ASSERT_EQ(reports.size(), 1u) << runs[i].standardError.substr(0, 2000);
    EXPECT_EQ(reports[0].rfind(commandFiles[i] + ":1: open_collection: " + cases[i].report, 0), 0u) << reports[0];
    EXPECT_EQ(reports[0].find(user.temp), std::string::npos) << "no temporary copy is named";
  }
  for (const char* listing : {"empty.info", "random.info", "pair.info"})
    EXPECT_FALSE(fs::exists(dir + listing)) << listing << " left beside the file that did not open";
}

// The lines a command file skips (a command that may not run yet, a picture
// without its window or resolution) each leave a warning on standard error,
// and the next line runs; the program then ends with 1.
TEST(Program, ASkippedLineWarnsAndTheNextLineRuns) {
  const TestUser user;
  prepare(user);
  const std::string base = user.root.file("a24");
  makeCollection(user.temp, base, 3);
  const std::string file = user.root.file("run.cmd");
  const std::string exported = user.root.file("a24.txt");
  writeFile(file, "load_cfg " + user.root.file("a24.cfg") + "\n"
                  "export_data " + exported + "\n"
                  "open_collection " + base + ".var\n"
                  "export_graphics " + user.root.file("map.png") + ",0\n"
                  "export_graphics " + user.root.file("map.png") + ",map,150\n"
                  "export_data " + exported + "\n"
                  "quit\n");
  const std::string settingsBefore = readFile(user.home + ".qel_lx");
  const CommandFileRun run = runOnCommandFile(file, 120);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 1) << run.standardError;
  const std::string picture = "line skipped: it needs file,window,resolution: a file name and two whole numbers";
  EXPECT_EQ(run.reports(file), (std::vector<std::string>{
                                   file + ":1: load_cfg: line skipped: not possible now: no collection is open",
                                   file + ":2: export_data: line skipped: not possible now: no collection is open",
                                   file + ":4: export_graphics: " + picture,
                                   file + ":5: export_graphics: " + picture}))
      << run.standardError.substr(0, 2000);
  // The lines after them ran: the stations were exported, and quit ended
  // the program, which left the user's settings as they were.
  EXPECT_NE(readFile(exported).find("Station"), std::string::npos) << readFile(exported).substr(0, 200);
  EXPECT_FALSE(std::filesystem::exists(user.root.file("map.png")));
  EXPECT_EQ(readFile(user.home + ".qel_lx"), settingsBefore);
}

// Damaged copies of P16C through a command file that opens the collection
// and exports its stations: the line that meets the damage fails with what
// the user is told of it (the open: a damaged file, or the damaged stations
// it reads; the export: those it reads), the program ends with 1, no export
// file is left, and the collection's files stay as they were.
TEST(Program, ACommandFileFailsAtTheLineThatMeetsTheDamage) {
  namespace fs = std::filesystem;
  const TestUser user;
  prepare(user);
  const std::string source = sharedDataFile("whp-bottle/p16c_31WTTUNES_3_example_hy1.csv");
  if (source.empty()) GTEST_SKIP() << "the public P16C sample is not available";
  fs::create_directories(user.root.file("sample"));
  {
    ScriptedPrompter importAnswers;
    importP16CCollection(user.temp, user.root.file("sample/p16c"), source, importAnswers);
  }
  const std::vector<CollectionDamage> damages = collectionDamages();
  std::vector<DamagedCollection> collections;
  std::vector<std::string> commandFiles, exports;
  for (size_t i = 0; i < damages.size(); ++i) {
    const std::string folder = user.root.file("case" + std::to_string(i) + "/");
    fs::create_directories(folder);
    for (const char* ext : {".var", ".hob", ".dob"})
      fs::copy_file(user.root.file("sample/p16c") + ext, folder + "p16c" + ext);
    collections.push_back(damageCollection(damages[i], folder + "p16c"));
    const DamagedCollection& c = collections.back();
    exports.push_back(folder + "stations.txt");
    commandFiles.push_back(folder + "run.cmd");
    writeFile(commandFiles.back(), "open_collection " + c.base + ".var\nexport_data " + exports.back() + "\nquit\n");
  }
  const std::vector<CommandFileRun> runs = runOnCommandFiles(commandFiles, 120);
  for (size_t i = 0; i < damages.size(); ++i) {
    SCOPED_TRACE(damages[i].what);
    const CommandFileRun& run = runs[i];
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 1) << run.standardError.substr(0, 2000);
    const bool byExport = damages[i].found == DamageFound::WhenRead;
    const std::string line = byExport ? ":2: export_data: " : ":1: open_collection: ";
    EXPECT_EQ(run.reports(commandFiles[i]),
              std::vector<std::string>{commandFiles[i] + line + asOneLine(damages[i].told(collections[i]).front())})
        << run.standardError.substr(0, 2000);
    EXPECT_FALSE(fs::exists(exports[i])) << "a failed export leaves no file";
    EXPECT_EQ(collectionBytes(collections[i].base), collections[i].files) << "the collection's files are as they were";
  }
}

// An OPeNDAP address whose server never answers: the open gives up at the
// time-out of the user's netCDF settings, which the program keeps, and says so
// in the words of the library's HTTP client and its own.
TEST(Program, AnOpendapServerThatNeverAnswersTimesOut) {
  const TestUser user;
  prepare(user);
  writeFile(user.home + ".ncrc", "HTTP.CONNECTTIMEOUT=3\nHTTP.TIMEOUT=3\n");
  const SilentServer server;
  ASSERT_NE(server.port(), 0);
  const std::string url = server.url("ctd.nc");
  const std::string file = user.root.file("remote.cmd");
  writeFile(file, "open_collection " + url + "\nquit\n");
  const CommandFileRun run = runOnCommandFile(file, 60);
  ASSERT_TRUE(run.ended) << "still waiting for the server after a minute";
  EXPECT_LT(run.seconds, 30.0);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.reports(file),
            std::vector<std::string>{file + ":1: open_collection: Could not open file: " + url +
                                     " Timeout was reached. The server did not answer within 3 seconds."})
      << run.standardError.substr(0, 2000);
}

}  // namespace
}  // namespace qel::test
