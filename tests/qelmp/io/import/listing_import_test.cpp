// Version-4 exchange listings read back into a collection: files written by
// the listing export, and hand-made blocks with faults.
#include <gtest/gtest.h>

#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/dialogs/import_options_dialog.h"
#include "qelmp/io/import/listing_readers.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/qelmp/io/import/import_fixture.h"
#include "tests/qelmp/io/import/text_import_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/missing_value.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {
namespace {

// Imports listings of two format versions and compares the stored stations, the messages and the
// dialogs with what the text holds. The files come from the export or are put together from
// fixed-width pieces by header, stationLine and q3xStation, where this function pads text on its
// right. Version-4 tests import straight from the path. Version-3 tests must first queue the
// companion file, the options dialog and the answers, since the import asks for them while it
// runs. Collections start empty, so the station counts show how far a faulty file was read.
std::string left(const std::string& s, size_t n) { return s + std::string(n > s.size() ? n - s.size() : 0, ' '); }
// Pads on the left so that a number ends at a fixed column: right("1", 15) is 14 blanks and the 1.
// Text longer than n is not cut and would shift the columns after it.
std::string right(const std::string& s, size_t n) { return std::string(n > s.size() ? n - s.size() : 0, ' ') + s; }

std::string header(int variables) {
  std::string text = "QEL4.0 Listing\n File Name: x.q4x\n      Type: HYD\n     Nstat: 1       \n";
  text += " Variables: " + std::to_string(variables) + " \n\n";
  // The label takes 60 columns and the format follows at once: " 8.2" is a width of 8 with 2
  // decimals.
  for (const std::string& l : TextImportTest::kLabels) text += left(l, 60) + " 8.2\n";
  return text + "\n";
}

// Builds a line of 93 characters and a line end. The date starts at character 47, after the mark
// (2), the cruise (20), a blank, the station (20) and the type with its blanks (3). It must be ten
// characters long, so a one-digit month needs a leading blank, or the fields behind it move.
std::string stationLine(const std::string& date, const std::string& lon, int levels, int columns) {
  return "# " + left("CR9", 20) + " " + right("7", 20) + " B " + date + " " + right(lon, 7) + "  20.000  4000     0" +
         right(std::to_string(levels), 5) + " " + right(std::to_string(columns), 3) + "\n";
}

class ListingImportTest : public TextImportTest {
 protected:
  void importFile(const std::string& path) { run->importQ4xListing(path, 0, work); }
};

TEST_F(ListingImportTest, ExportedListingIsReadBackWithValuesAndFlags) {
  importFile(exportedQ4x());
  ASSERT_EQ(collection->stationCount, 3);
  RStation s1 = stored(1);
  EXPECT_STREQ(s1.header.cruise, "CR1");
  EXPECT_STREQ(s1.header.station, "1");
  EXPECT_EQ(s1.header.month, 7);
  EXPECT_EQ(s1.header.day, 14);
  EXPECT_EQ(s1.header.year, 1998);
  EXPECT_EQ(s1.header.hour, 0) << "the listing carries no time of day";
  EXPECT_FLOAT_EQ(s1.header.lon, 350.5f);
  EXPECT_FLOAT_EQ(s1.header.lat, -10.25f);
  EXPECT_EQ(columnsOf(s1, 3), (std::vector<std::vector<float>>{{10, 20, 30}, {5.5f, kMiss, 3.25f},
                                                                {35, 34.5f, 34.25f}}));
  // The flagged value itself, 3.25, is kept in this format, with its flag beside it. The version-3
  // listing further down loses it.
  EXPECT_EQ(flagOf(s1, 2, 2), 4);
  EXPECT_EQ(flagOf(s1, 2, 1), 1);
  // The count holds the values present, not the levels: three levels with one missing value give
  // 2.
  EXPECT_EQ(s1.count[2], 2);
  RStation s2 = stored(2);
  EXPECT_STREQ(s2.header.type, "C");
  EXPECT_EQ(valueOf(s2, 2, 0), kMiss) << "a column the station lacks gives a block of missing values";
  EXPECT_EQ(flagOf(s2, 3, 0), 4);
  RStation s3 = stored(3);
  EXPECT_STREQ(s3.header.cruise, "ABCDEFGHIJKLMNO");
  EXPECT_EQ(flagOf(s3, 2, 0), 8);
}

TEST_F(ListingImportTest, ReadingDoesNotDependOnTheLocale) {
  // The listing is written before the locale changes, so the reading alone runs under the decimal
  // comma. A conversion that followed the locale would stop at the point and make 34 of 34.25.
  const std::string path = exportedQ4x();
  QEL_COMMA_LOCALE_OR_SKIP(comma);
  importFile(path);
  ASSERT_EQ(collection->stationCount, 3);
  EXPECT_FLOAT_EQ(valueOf(stored(1), 3, 2), 34.25f);
  EXPECT_FLOAT_EQ(stored(3).header.lon, 0.125f);
}

// The header reader returns 0 for a complete header, 1 for an incomplete one and -1 for a file of
// another format. Its path argument serves the message, which is why a path other than the opened
// file can be passed and looked for in the text.
TEST_F(ListingImportTest, HeaderCapsFormatsAndRefusesOtherFiles) {
  VariableDef vars[kVariableSlots] = {};
  int count = 0;
  std::string type;
  {
    // Text after "QEL4.0 Listing" does not matter. The format 15.6 is wider than allowed and comes
    // back as width 12 with 4 decimals.
    platform::LineReader in(file("wide.q4x", "QEL4.0 Listing and more\n name\n      Type: CTD\n     Nstat: 1\n"
                                             " Variables: 1\n\n" + left("Pressure [dbar]", 60) + "15.6\n\n"));
    ASSERT_EQ(readQ4xHeader(in, "/x.q4x", vars, count, type), 0);
  }
  EXPECT_EQ(count, 1);
  EXPECT_EQ(type, "CTD");
  EXPECT_STREQ(vars[1].label, "Pressure [dbar]");
  EXPECT_EQ(vars[1].width, 12);
  EXPECT_EQ(vars[1].decimals, 4);
  EXPECT_EQ(vars[1].position, 1);
  {
    // Two variables are declared but the file ends after one.
    platform::LineReader in(file("short.q4x", "QEL4.0 Listing\n name\n      Type: CTD\n     Nstat: 1\n Variables: 2\n\n"
                                              + left("A", 60) + " 8.2\n"));
    EXPECT_EQ(readQ4xHeader(in, "/x.q4x", vars, count, type), 1) << "incomplete header";
  }
  platform::LineReader in(file("other.q4x", "QEL3.0 Listing\n"));
  EXPECT_EQ(readQ4xHeader(in, "/x.q4x", vars, count, type), -1);
  EXPECT_EQ(prompts.prompts().back().caption, "Opening .q4x file ...");
  EXPECT_EQ(prompts.lastText(), "Import File is not of .q4x Format!\n\n/x.q4x") << "the file is named";
}

TEST_F(ListingImportTest, FaultyLinesAreReportedWithTheirLineAndReason) {
  struct Case {
    const char* name;
    std::string body;
    std::string report;
  };
  const std::string good = stationLine(" 7/14/1998", "10.000", 1, 1) + right("1", 15) + "\n" + "           5 0\n";
  const Case cases[] = {
      {"not a station line", good + "x\n",
       "Could not interpret header line 14.\n\nx   \n\nreason: stopped at character 1 (not a header line)."},
      {"bad month", good + stationLine("xx/14/1998", "10.000", 1, 1),
       "Could not interpret header line 14.\n\n" + stationLine("xx/14/1998", "10.000", 1, 1).substr(0, 93) +
           "   \n\nreason: stopped at character 47 (month)."},
      {"bad level", good + stationLine(" 7/14/1998", "10.000", 2, 1) + right("1", 15) + "\n           5 0\n  abc\n",
       "Could not interpret data line 17.\n\n  abc   "},
      {"missing level", good + stationLine(" 7/14/1998", "10.000", 2, 1) + right("1", 15) + "\n           5 0\n",
       "Could not interpret data line 16.\n\n   "},
      {"column outside the variables", good + stationLine(" 7/14/1998", "10.000", 1, 1) + right("51", 15) + "\n",
       "Could not interpret header line 15.\n\n" + right("51", 15) + "   "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    importFile(file("fault.q4x", header(3) + k.body));
    EXPECT_EQ(collection->stationCount, 1) << "the station before the fault stays";
    EXPECT_EQ(prompts.lastText(), k.report);
    // Every case needs an empty collection, or the count of 1 would include stations of the case
    // before. The import object is built on the collection, so it has to be replaced after it and
    // before the next import.
    collection->close(true);
    collection = std::make_unique<RCollection>(*host, host->currentStation());
    run = std::make_unique<CollectionImport>(*collection);
    ImportTest::create(kLabels);
  }
}

TEST_F(ListingImportTest, DatesArePlausibleFourDigitYearsAndPositionsOnTheGlobe) {
  // The column line names variable 2 alone, so the 5 must land there and not in the first
  // variable. The longitude -10 is stored as 350.
  importFile(file("old.q4x", header(3) + stationLine(" 7/14/1899", "-10.000", 1, 1) + right("2", 15) +
                                 "\n           5 0\n"));
  ASSERT_EQ(collection->stationCount, 1) << "1899 is a year of four digits";
  EXPECT_FLOAT_EQ(stored(1).header.lon, 350.0f);
  EXPECT_FLOAT_EQ(valueOf(stored(1), 2, 0), 5.0f);

  // Month 13 has the right layout, so the line can be read and it is the date check that refuses
  // it.
  importFile(file("bad.q4x", header(3) + stationLine("13/14/1998", "10.000", 1, 1) + right("1", 15) +
                                 "\n           5 0\n"));
  // Another report may follow the date message, as in the version-3 test below, so all recorded
  // prompts are searched instead of the last one.
  bool dateMessage = false;
  for (const RecordedPrompt& p : prompts.prompts())
    if (p.text == "Invalid Date (mm/dd/yyyy) 13/14/1998 for Station\n\nCR9 7\n\nImport will be aborted...")
      dateMessage = true;
  EXPECT_TRUE(dateMessage);
  // The one station is still that of old.q4x.
  EXPECT_EQ(collection->stationCount, 1);
}

TEST_F(ListingImportTest, LevelsBeyondTheLimitAreClippedOnlyWhenTheUserAgrees) {
  std::string levels;
  // One level more than the limit of 20000. Each line holds a value and a flag for both columns.
  for (int i = 0; i < 20001; ++i) levels += "           1 0           2 0\n";
  const std::string path =
      file("deep.q4x", header(3) + stationLine(" 7/14/1998", "10.000", 20001, 2) + right("1", 15) + right("2", 15) +
                           "\n" + levels);
  // Answers are queued before the import that will ask. Cancel drops the whole station instead of
  // storing a shortened one.
  prompts.answer("&Cancel");
  importFile(path);
  EXPECT_EQ(collection->stationCount, 0);
  EXPECT_EQ(prompts.prompts().back().text, "More than 20000 levels! Station: CR9 -- 7 clipped.");

  // The same file again, now agreeing: the first 20000 levels are stored and the last one is lost.
  prompts.answer("&OK");
  importFile(path);
  ASSERT_EQ(collection->stationCount, 1);
  EXPECT_EQ(stored(1).count[1], 20000);
}

}  // namespace
}  // namespace qel::test

// Version-3 listings: the companion variable file is asked for, the import
// options and the summary are always shown.
namespace qel::test {
namespace {

class Q3xImportTest : public TextImportTest {
 protected:
  // Imports with the companion at companion, the options accepted as
  // proposed, the messages closed and the summary answered OK.
  void importQ3x(const std::string& path, const std::string& companion, int messages = 0) {
    // The queue follows the order of the questions: companion file, options dialog, messages,
    // summary. Pass the number of messages the file will cause, or the answers no longer match the
    // boxes.
    prompts.chooseFileResult(companion);
    // The cast to a reference throws if a dialog of another type opens, so a wrong dialog cannot
    // be accepted by mistake. The 1 is handed back as the result of the dialog.
    prompts.onDialog([](QDialog& d) {
      dynamic_cast<ImportOptionsDialog&>(d).processOK();
      return 1;
    });
    for (int i = 0; i < messages; ++i) prompts.answer("OK");
    prompts.answer("&OK");
    run->importQ3xListing(path, work);
  }
  // A station line as the version-3 export writes it, without its line end.
  static std::string q3xStation(int year, int levels, int columns) {
    // The precision in %-10.10s cuts as well as pads, so a cruise longer than ten characters loses
    // its end. The date is fixed at 14 July, and just the year varies.
    return platform::cformat("# %-10.10s %10.10s %1s %2d/%2d/%4d %7.3f %7.3f %5d %5d %4d %3d", "CR9", "7", "B", 7, 14,
                             year, 10.0, 20.0, 4000, 0, levels, columns);
  }
};

TEST_F(Q3xImportTest, ExportedListingIsReadBackWithEveryFlagOne) {
  const std::string path = exportedQ3x();
  importQ3x(path, dir.path() + "/list.var");
  ASSERT_FALSE(prompts.fileRequests().empty());
  const platform::FileDialogRequest& asked = prompts.fileRequests().back();
  EXPECT_EQ(asked.caption, "Specify Source Collection of " + path);
  // The file dialog already proposes the companion, in the directory of the listing.
  EXPECT_EQ(asked.fileName, dir.path() + "/list.var");
  ASSERT_EQ(asked.filters.size(), 1u);
  EXPECT_EQ(asked.filters[0].description, "Q3X .var Files (*.var)");
  ASSERT_EQ(collection->stationCount, 3);
  EXPECT_TRUE(prompted("Importing Station-Data ..."));
  RStation s1 = stored(1);
  EXPECT_STREQ(s1.header.cruise, "CR1");
  EXPECT_EQ(s1.header.year, 1998);
  EXPECT_FLOAT_EQ(s1.header.lon, 350.5f);
  // The export leaves the quality filter on: the value flagged 4 is written missing.
  EXPECT_EQ(columnsOf(s1, 3),
            (std::vector<std::vector<float>>{{10, 20, 30}, {5.5f, kMiss, kMiss}, {35, 34.5f, 34.25f}}));
  // The level lines of this version hold values without flags, so every sample gets the unknown
  // flag.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(flagOf(s1, 3, i), kFlagUnknown);
  EXPECT_STREQ(stored(3).header.cruise, "ABCDEFGHIJ") << "the listing keeps ten characters of a cruise";
}

TEST_F(Q3xImportTest, YearsBefore1900AreRefused) {
  // Describes the three variables that the column numbers refer to. The literal is split after
  // \xB0 because the C behind it is a hexadecimal digit and would become part of the escape.
  const std::string var = file("old.var",
                               "Collection: old.q3x   Type: HYD  Nvar:   3  Nstat:     0\n-\nNo.\n.\n"
                               " 1   Depth [m]                     0.0     1.0     0.0    1.00    1.00  8.2\n"
                               " 2   Temperature [\xB0"
                               "C]              0.0     1.0     0.0    1.00    1.00  8.2\n"
                               " 3   Salinity [psu]                0.0     1.0     0.0    1.00    1.00  8.2\n");
  const std::string body = q3xStation(1998, 1, 2) + "\n            1            2\n            5           35\n" +
                           q3xStation(1899, 1, 1) + "\n            1\n            5\n";
  // Two messages come before the summary: the refused date, then the line it stands on. The
  // summary appears although the import was aborted.
  importQ3x(file("old.q3x", body), var, 2);
  EXPECT_EQ(collection->stationCount, 1);
  EXPECT_FLOAT_EQ(valueOf(stored(1), 2, 0), 35.0f);
  const std::vector<RecordedPrompt>& seen = prompts.prompts();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].text, "Invalid Date (mm/dd/yyyy) 7/14/1899 for Station\n\nCR9 7\n\nImport will be aborted...");
  EXPECT_EQ(seen[1].caption, "Error reading input file ...");
  EXPECT_EQ(seen[1].text, "Could not interpret header line 4.\n\n" + q3xStation(1899, 1, 1) + "   ")
      << "a version-3 line error has no reason";
  EXPECT_EQ(seen[2].caption, "Importing Station-Data ...");
}

TEST_F(Q3xImportTest, WithoutItsCompanionNothingIsImported) {
  const std::string path = exportedQ3x();
  // An empty name is what a cancelled file dialog gives.
  prompts.chooseFileResult("");
  run->importQ3xListing(path, work);
  EXPECT_EQ(collection->stationCount, 0);
  // Taken after the first attempt, so the comparison at the end covers the second one alone, where
  // a companion is named that does not exist.
  const size_t before = prompts.prompts().size();
  prompts.chooseFileResult(dir.path() + "/none.var");
  run->importQ3xListing(path, work);
  EXPECT_EQ(collection->stationCount, 0);
  EXPECT_EQ(prompts.prompts().size(), before) << "no message, no summary";
}

}  // namespace
}  // namespace qel::test
