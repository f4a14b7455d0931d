// WHP CTD exchange archives imported into a fresh collection; expected
// values read off the cast files of the archive.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/textfile.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/subsampling_dialog.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/whp_readers.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

class WhpCtdImportTest : public ImportTest {
 protected:
  // The answers give the variable numbers for salinity and oxygen. The tests that call
  // readWhpCtdStation() directly pass the same 3 and 4. The degree sign is split from C for the
  // hex escape, as C is a hex digit.
  void SetUp() override {
    create({"DEPTH [M]", "TEMPERATURE [\xB0" "C]", "SALNTY [PSS-78]", "OXYGEN [UMOL/KG]"});
    questions.answers["Salinity [psu]"] = 3;
    questions.answers["Oxygen [umol/kg]"] = 4;
  }
};

// Chooses "Subsample" in the subsampling dialog with its preset rule.
int chooseSubsampling(QDialog& d) {
  // Another kind of dialog is answered with 0. The choice must be made before processOK(), which
  // is the step that carries it into the import state.
  auto* dialog = dynamic_cast<SubsamplingDialog*>(&d);
  if (!dialog) return 0;
  dialog->subSample();
  dialog->processOK();
  return 1;
}

// No dialog handler is set, so the choice to subsample is not made and the full 221 levels are
// expected.
TEST_F(WhpCtdImportTest, ImportsEveryCastOfTheArchive) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-ctd/i08s_33RR20070204_ct1.zip");
  prompts.answer("&OK");
  run->importWhpCtd(path, 1, work, cmd::ImportWhpCtdFile);
  ASSERT_EQ(collection->stationCount, 2);

  RStation s1 = stored(1);
  EXPECT_STREQ(s1.header.cruise, "I8S_33RR20070204");
  EXPECT_STREQ(s1.header.station, "1");
  EXPECT_STREQ(s1.header.type, "C");
  EXPECT_NEAR(s1.header.lat, -65.8108f, 1e-4);
  EXPECT_NEAR(s1.header.lon, 84.5501f, 1e-4);
  EXPECT_EQ(s1.header.year, 2007);
  EXPECT_EQ(s1.header.month, 2);
  EXPECT_EQ(s1.header.day, 15);
  EXPECT_EQ(s1.header.hour, 14);
  EXPECT_EQ(s1.header.minute, 24);
  EXPECT_FLOAT_EQ(s1.header.bottomDepth, 450.0f);
  ASSERT_EQ(s1.count[1], 221);  // 0 to 440 dbar every 2 dbar
  EXPECT_FLOAT_EQ(valueOf(s1, 1, 0), 0.0f);
  EXPECT_FLOAT_EQ(valueOf(s1, 2, 0), -1.0209f);
  EXPECT_EQ(flagOf(s1, 2, 0), kFlagGood);
  EXPECT_FLOAT_EQ(valueOf(s1, 3, 0), 33.4252f);  // CTDSAL for the salinity variable
  EXPECT_FLOAT_EQ(valueOf(s1, 4, 0), 350.1f);    // CTDOXY for the oxygen variable
  EXPECT_FLOAT_EQ(valueOf(s1, 2, 220), -1.6100f);
  // The last level is at 440 dbar, and its depth in metres is a little smaller than that number.
  // The range shows that the pressure was converted and not copied.
  EXPECT_GT(valueOf(s1, 1, 220), 430.0f);
  EXPECT_LT(valueOf(s1, 1, 220), 440.0f);
  EXPECT_FLOAT_EQ(s1.header.deepestDepth, valueOf(s1, 1, 220));

  RStation s2 = stored(2);
  EXPECT_STREQ(s2.header.station, "2");
  EXPECT_FLOAT_EQ(s2.header.bottomDepth, 1257.0f);

  // The staging folder goes after the archive.
  EXPECT_EQ(stagingLeft(dir.path() + "/tmp/"), std::vector<std::string>{});
  EXPECT_EQ(prompts.prompts().back().text, "2 Stations Imported from\n\n" + path);
}

TEST_F(WhpCtdImportTest, SubsamplingKeepsLevelsFarEnoughApart) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-ctd/i08s_33RR20070204_ct1.zip");
  prompts.onDialog(chooseSubsampling);
  prompts.answer("&OK");
  run->importWhpCtd(path, 1, work, cmd::ImportWhpCtdFile);
  ASSERT_EQ(collection->stationCount, 2);
  RStation s = stored(1);
  // With more than two levels the loop below runs at least once; with fewer it would check
  // nothing.
  ASSERT_GT(s.count[1], 2);
  EXPECT_LT(s.count[1], 221);
  EXPECT_FLOAT_EQ(valueOf(s, 1, 0), 0.0f);
  // The distance asked for grows with depth: after a level at 0 m the next must lie below 2 m,
  // after one at 200 m below 202.2 m. The last level is left out of the loop because it is kept
  // even if it lies closer.
  for (int i = 1; i + 1 < s.count[1]; ++i) {
    const float last = valueOf(s, 1, i - 1);
    EXPECT_GT(valueOf(s, 1, i), last + 2.0f + 0.001f * last) << i;
  }
  EXPECT_GT(valueOf(s, 1, s.count[1] - 1), 430.0f);  // the last level stays
}

TEST_F(WhpCtdImportTest, ArchiveWithoutCastFilesImportsNothing) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-ctd/i08s_33RR20070204_nc_ctd.zip");
  run->importWhpCtd(path, 1, work, cmd::ImportWhpCtdFile);
  EXPECT_EQ(collection->stationCount, 0);
  // Finding no cast files ends the import silently, without a summary of 0 stations.
  EXPECT_TRUE(prompts.prompts().empty());
}

TEST_F(WhpCtdImportTest, CancelledIdentificationImportsNothing) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-ctd/i08s_33RR20070204_ct1.zip");
  // Without an answer for oxygen the identification counts as cancelled. That ends the whole
  // import, although salinity still has its answer.
  questions.answers.erase("Oxygen [umol/kg]");
  run->importWhpCtd(path, 1, work, cmd::ImportWhpCtdFile);
  EXPECT_EQ(collection->stationCount, 0);
}

TEST_F(WhpCtdImportTest, MissingArchiveIsReportedAndEndsTheImport) {
  prompts.answer("&Cancel");
  run->importWhpCtd(dir.path() + "/none.zip", 1, work, cmd::ImportWhpCtdFile);
  ASSERT_FALSE(prompts.prompts().empty());
  // The last prompt is the one about copying, so no summary follows the failure.
  EXPECT_EQ(prompts.prompts().back().caption, "Copying");
  EXPECT_EQ(prompts.prompts().back().text, "File " + dir.path() + "/none.zip not found!");
}

// Cast files read directly: header keys, codes and broken files.
TEST_F(WhpCtdImportTest, CastReaderTakesHeaderKeysAndCodes) {
  const std::string cast = file("c_ct1.csv",
                                "ctd,X\n#comment\nNUMBER_HEADERS = 5\nSECT_ID = AB\nSTNNBR = 12\n"
                                "BOTTOM_DEPTH = 900\nLONGITUDE = -30.5\n"
                                "CTDPRS,CTDTMP,CTDTMP_FLAG_W,CTDSAL,CTDOXY,CTDOXY_FLAG_W\n"
                                "DBAR,ITS-90,,PSS-78,UMOL/KG,\n"
                                "10,5.0,2,-999,200,8\n20,4.0,3,-999,190,3\n30,3.0,12,-999\nEND_DATA\n");
  run->beginImport(&cast, &cast, 0, cmd::ImportWhpCtdFile);
  // 0 takes every level and 1 subsamples, the same values that SubsamplingDialog leaves in the
  // state. It is set after beginImport() so that the start of the import can't change it.
  run->state.subsample = 0;
  // A positive result means that work holds a station; 0 means that the file gave none.
  ASSERT_GT(readWhpCtdStation(cast, 3, 4, *run, work), 0);
  // The file has a section but no EXPOCODE, so the label ends with the underscore that joins the
  // two.
  EXPECT_STREQ(work.header.cruise, "AB_");
  EXPECT_STREQ(work.header.station, "12");
  EXPECT_FLOAT_EQ(work.header.bottomDepth, 900.0f);
  EXPECT_FLOAT_EQ(work.header.lon, -30.5f);  // not turned into 0..360 here
  // The cast reader is stricter than the bottle reader, which keeps a short row with the fields it
  // has.
  ASSERT_EQ(work.count[1], 2);                // the short line is left out
  EXPECT_EQ(work.getFlag(2, 0), kFlagGood);
  EXPECT_EQ(work.getFlag(2, 1), kFlagQuestionable);
  EXPECT_EQ(work.count[3], 0);  // all -999
  EXPECT_EQ(work.getFlag(4, 0), kFlagUnknown);  // code 8 means nothing for CTD data
  EXPECT_EQ(work.getFlag(4, 1), kFlagQuestionable);
  const std::string log = platform::readTextLines(run->state.problemLogPath).back();
  EXPECT_EQ(log, " !ERROR: " + cast + " line 12 holds 4 of its 6 fields; the row is left out.");
}

// The collection keeps longitudes east in 0..360 (its header record); the
// cast reader hands on what the file says.
TEST_F(WhpCtdImportTest, ANegativeLongitudeIsReadAsWrittenAndStoredEast) {
  const std::string cast = file("w_ct1.csv",
                                "CTD,X\nNUMBER_HEADERS = 3\nSTNNBR = 7\nLONGITUDE = -150.4812\n"
                                "CTDPRS,CTDTMP\nDBAR,ITS-90\n10,5.0\n20,4.0\nEND_DATA\n");
  run->beginImport(&cast, &cast, 0, cmd::ImportWhpCtdFile);
  ASSERT_GT(readWhpCtdStation(cast, 3, 4, *run, work), 0);
  EXPECT_FLOAT_EQ(work.header.lon, -150.4812f);
  // Storing is the step that turns the longitude: -150.4812 + 360 = 209.5188. Code that uses work
  // before this call must expect negative values.
  ASSERT_EQ(run->storeImportedStation(work), 0);
  ASSERT_EQ(collection->stationCount, 1);
  EXPECT_NEAR(stored(1).header.lon, 209.5188f, 1e-4);
}

// A copy of the public archive whose first cast was cut short inside a row:
// its complete rows are kept, the second cast is whole, and the problem log
// and the summary tell of the early end.
TEST_F(WhpCtdImportTest, ACastCutShortKeepsItsCompleteRows) {
  QEL_SHARED_DATA_OR_SKIP(path, "whp-ctd/i08s_33RR20070204_ct1.zip");
  const std::string folder = dir.path() + "/cut/";
  std::filesystem::create_directories(folder);
  // The test needs the unzip and zip programs; a nonzero exit code of either stops it.
  ASSERT_EQ(platform::runProcess({"unzip", "-q", "-o", path, "-d", folder}, "", true).exitCode, 0);
  const std::vector<std::string> lines = platform::readTextLines(folder + "00101_ct1.csv");
  size_t firstRow = 0;
  while (firstRow < lines.size() && lines[firstRow].rfind("DBAR", 0) != 0) ++firstRow;
  // The units line starts with DBAR because pressure is the first column. The data begin on the
  // line after it.
  ++firstRow;
  constexpr int kKept = 57;
  std::string text;
  for (size_t i = 0; i < firstRow + kKept; ++i) text += lines[i] + "\n";
  // 57 whole rows are followed by 12 characters of the next one, without a line end.
  text += lines[firstRow + kKept].substr(0, 12);
  writeFile(folder + "00101_ct1.csv", text);
  const std::string archive = dir.path() + "/cut_ct1.zip";
  // The -j option drops the folder names, so the casts lie at the top level of the new archive.
  ASSERT_EQ(platform::runProcess({"zip", "-q", "-j", archive, folder + "00101_ct1.csv", folder + "00201_ct1.csv"}, "",
                                 true)
                .exitCode,
            0);

  prompts.answer("&OK");
  run->importWhpCtd(archive, 1, work, cmd::ImportWhpCtdFile);
  ASSERT_EQ(collection->stationCount, 2);
  EXPECT_EQ(stored(1).count[1], kKept);
  EXPECT_EQ(stored(2).count[1], 627) << "the whole second cast";
  const std::string log = readFile(run->state.problemLogPath);
  EXPECT_NE(log.find("00101_ct1.csv ended before its END_DATA line: the file was cut short."), std::string::npos)
      << log;
  // The first cast's early end must not be reported for the second, which has its END_DATA line.
  EXPECT_EQ(log.find("00201_ct1.csv ended"), std::string::npos) << log;
  EXPECT_EQ(prompts.prompts().back().text,
            "2 Stations Imported from\n\n" + archive +
                "\n\n00101_ct1.csv ended early, without its END_DATA line:\nonly its complete rows were imported.");
}

TEST_F(WhpCtdImportTest, BrokenCastFilesGiveNoStation) {
  // In turn: an empty file, a format line alone, a header with no data after it, a header count
  // far beyond the end of the file, END_DATA with no rows before it, and blank lines in place of
  // rows. The empty file has to stay first, because the check on prompts()[0] below relies on it.
  const std::string cases[] = {
      "",
      "CTD,X\n",
      "CTD,X\nNUMBER_HEADERS = 3\nSTNNBR = 1\n",
      "CTD,X\nNUMBER_HEADERS = 99999999\nSTNNBR = 1\n",
      "CTD,X\nNUMBER_HEADERS = 1\nCTDPRS\nDBAR\nEND_DATA\n",
      "CTD,X\nNUMBER_HEADERS = 1\nCTDPRS\nDBAR\n\n\n",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(readWhpCtdStation(file("b.csv", text), 3, 4, *run, work), 0) << text;
  }
  ASSERT_FALSE(prompts.prompts().empty());
  EXPECT_EQ(prompts.prompts()[0].text, "The file is empty: there is nothing to import.") << "the empty cast";
  prompts.answer("OK");
  EXPECT_EQ(readWhpCtdStation(file("n.csv", "BOTTLE,X\n"), 3, 4, *run, work), 0);
  EXPECT_EQ(prompts.prompts().back().text, "Not a standard WHP CTD exchange data file!");
}

TEST(SubsamplingDialogTest, PresetsByCommandAndUnreadableNumbersImportEverything) {
  ImportState state;
  // These values differ from the presets, so the checks below show that the CTD command replaces
  // what the state held.
  state.subsample = 1;
  state.subsampleOffset = 7.0f;
  {
    SubsamplingDialog d(state, cmd::ImportWhpCtdFile);
    EXPECT_TRUE(d.importAllButton()->isChecked());
    EXPECT_EQ(d.offsetEdit()->text().toStdString(), "2");
    EXPECT_EQ(d.factorEdit()->text().toStdString(), "0.001");
    d.subSample();
    // "x" is no number. OK then sets subsample to 0 even though subsampling was chosen, while the
    // factor, which could be read, is still stored.
    d.offsetEdit()->setText("x");
    d.processOK();
  }
  EXPECT_EQ(state.subsample, 0);
  EXPECT_FLOAT_EQ(state.subsampleFactor, 0.001f);
  state.subsample = 1;
  {
    SubsamplingDialog d(state, cmd::ImportWhpBottleFile);  // no preset: the previous choice stays
    EXPECT_TRUE(d.subsampleButton()->isChecked());
    d.processOK();
  }
  EXPECT_EQ(state.subsample, 1);
  // The offset is the preset 2 of the first dialog and not the 7 set at the start: the unreadable
  // "x" did not reach the state, and the second dialog passed the value on unchanged.
  EXPECT_FLOAT_EQ(state.subsampleOffset, 2.0f);
}

}  // namespace
}  // namespace qel::test
