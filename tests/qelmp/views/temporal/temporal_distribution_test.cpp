// The temporal distribution: counts of a made-up collection against a
// direct count, the page on a picture and in Ghostscript's rendering of the
// EPS file, the dialog's picture and its printout.
#include "qelmp/collection/cruise_info.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/views/temporal/temporal_distribution.h"
#include "qelmp/views/utility_services.h"
#include "tests/support/test_paths.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRgb>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "bromlet/fonts.h"
#include "platform/textfile.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/temporal/dialogs/tempdistr.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"
#include "tests/qelmp/collection/collection_fixture.h"
#include "tests/support/comma_locale.h"
#include "tests/support/ghostscript.h"

namespace qel::test {
namespace {

namespace fs = std::filesystem;

// Builds a small collection with known months and years, some stations left unselected, and checks
// the temporal distribution made from it along each way out: counts, picture, EPS file, dialog and
// print. The fixture writes the stations, lists the selected ones as valid and sets the cruise
// dates that give the year axis. Tests then pass the result of collectTemporalDistribution to the
// drawing or EPS code and sample the page at known centimetre positions. The save question and the
// message and print dialogs are answered by hooks, so their answers must be in place before the
// call that asks.
struct StationDate {
  int month;
  int year;
  // Whether the fixture puts the station on the valid list. Unselected stations are still written
  // to the collection, so a count that went through all its stations would come out too high.
  bool selected;
};

// Month 0 counts for its year only; 1990 lies before the cruise table's
// years and counts for its month only; unselected stations count nowhere.
const std::vector<StationDate> kStationDates = {
    {1, 1995, true},  {1, 1995, true}, {3, 1995, true}, {7, 1996, true},  {7, 1996, true}, {7, 1996, true},
    {12, 1998, true}, {0, 1997, true}, {5, 1990, true}, {2, 1996, false}, {7, 1995, true}, {11, 1995, false},
};

// Renderers may round a grey by a step.
bool nearColour(QRgb a, QRgb b) {
  // The tolerance is 2 per channel, and alpha is ignored, so colours with and without the alpha
  // bits compare alike.
  return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 && std::abs(qBlue(a) - qBlue(b)) <= 2;
}

class TemporalDistributionTest : public CollectionTest {
 protected:
  TemporalDistributionTest() {
    // The parameter block and the drawing state are shared beyond one test, so they are set up
    // afresh before anything is drawn. The tests read the fill colour from Vcolor afterwards
    // instead of assuming a fixed one.
    resetDlgParamBlock();
    InitCGS(&mCGS, &currentColor);
    mCGS.paletteName[0] = '\0';
    LoadPaletteFile("no such palette");
    bromlet::SetDfltFont(&mFS);
    // The degree sign's literal ends before the C because C is a hex digit: written together, the
    // escape would be read as \xB0C, which does not fit a char.
    create(c, "t",
           {"Depth [m]",
            "Temperature [\xB0"
            "C]"});
    RStation st;
    for (size_t k = 0; k < kStationDates.size(); ++k) {
      fillStation(st, "CR", std::to_string(k + 1).c_str(), "B", 10.0f, 20.0f, {{10}, {5}});
      // Month and year are set after fillStation and before writeStation, so the stored header
      // carries the table's date. One RStation is reused for all stations.
      st.header.month = static_cast<int16_t>(kStationDates[k].month);
      st.header.year = static_cast<int16_t>(kStationDates[k].year);
      EXPECT_EQ(c.writeStation(0, &st, 0), 0);
    }
    EXPECT_TRUE(c.openStationLists());
    for (size_t k = 0; k < kStationDates.size(); ++k) {
      if (!kStationDates[k].selected) continue;
      StationListEntry e;
      // Station numbers start at 1 in the order of writing, so table row 0 is station 1.
      e.station = static_cast<int>(k) + 1;
      EXPECT_TRUE(c.appendValidStation(e));
    }
    CRUISEINFO cruise;
    // Dates are numbers of the form yyyymmdd. The two cruises together span 1995 to 1998, the
    // first giving the lower end and the second the upper. They only set the range of years: the
    // July 1996 stations fall between the cruises and still count for 1996.
    cruise.dateMin = 19950101;
    cruise.dateMax = 19960630;
    c.selection.validCruises = {cruise, cruise};
    c.selection.validCruises[1].dateMin = 19970301;
    c.selection.validCruises[1].dateMax = 19981224;
    // The count is kept apart from the vector and must be changed along with it.
    c.selection.validCruiseCount = 2;
    services.appName = "Quelmar";
    services.versionText = "mp-Version 1.2a - 2002";
    services.userName = "tester";
    services.preamblePath = sourceDir() + "/data/bin_lx/PSGraph.ps";
    // The hook records the question and returns epsFile as it stands at the time of the call, so a
    // test can change or clear the path after the fixture is built.
    services.chooseSaveFile = [this](const std::string& caption, const std::string& filter,
                                     const std::string& proposal) {
      fileQuestion = caption + "|" + filter + "|" + proposal;
      return epsFile;
    };
  }
  // Drawing changes the canvas graphics state, which is put back to its defaults so that the next
  // test does not inherit it.
  ~TemporalDistributionTest() override { mCGSCanvas = CanvasGraphicsState{}; }

  // The page on a picture of the dialog's size.
  QImage drawnPage(const TemporalDistribution& d) {
    QImage page(490, 610, QImage::Format_RGB32);
    // Starting from black shows that the drawing paints the white page itself; on a white image
    // the check of the background would prove nothing.
    page.fill(Qt::black);
    QPainter painter(&page);
    drawTemporalDistribution(&painter, temporalPageTexts(c.paths, services, -1), d, 490, 610, 0.75f, 0);
    return page;
  }
  // Pixel of a page position in cm (origin lower left) on a picture that
  // stands for the 21 x 30 cm page.
  static QRgb pagePixelOf(const QImage& page, double xcm, double ycm) {
    // Centimetres are scaled separately in x and y, and y is flipped because image rows run
    // downwards. On the 490 x 610 picture, the point (12.0, 17.8) becomes column 280 and row 609 -
    // 361 = 248. The mask drops alpha, so the expected colours must be masked too.
    const int x = static_cast<int>(xcm * page.width() / 21.0);
    const int y = page.height() - 1 - static_cast<int>(ycm * page.height() / 30.0);
    return page.pixel(x, y) & 0xFFFFFF;
  }

  RCollection c{*host, host->currentStation()};
  UtilityServices services;
  // The pictures folder does not exist at first; tests that write the file create it.
  std::string epsFile = dir.path() + "/pictures/dist.eps";
  std::string fileQuestion;
};

TEST_F(TemporalDistributionTest, CountsEqualADirectCount) {
  std::map<int, int> months, years;
  for (const StationDate& s : kStationDates) {
    if (!s.selected) continue;
    // Month and year are judged independently. The ten selected stations give nine month counts
    // (January 2, March 1, May 1, July 4, December 1) and nine year counts (4, 3, 1 and 1 for 1995
    // to 1998), so both maxima are 4.
    if (s.month >= 1 && s.month <= 12) ++months[s.month];
    if (s.year >= 1995 && s.year <= 1998) ++years[s.year];
  }
  const auto d = collectTemporalDistribution(c);
  EXPECT_EQ(d->firstYear, 1995);
  EXPECT_EQ(d->lastYear, 1998);
  ASSERT_EQ(d->yearBins(), 4);
  int maxMonth = 0, maxYear = 0;
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(d->monthCounts[m - 1], months[m]) << m;
    maxMonth = std::max(maxMonth, months[m]);
  }
  for (int y = 1995; y <= 1998; ++y) {
    EXPECT_EQ(d->yearCounts[static_cast<size_t>(y - 1995)], years[y]) << y;
    maxYear = std::max(maxYear, years[y]);
  }
  EXPECT_EQ(d->maxMonthCount, maxMonth);
  EXPECT_EQ(d->maxYearCount, maxYear);
}

TEST_F(TemporalDistributionTest, OneYearGivesOneBinAndNoStationsNoMaximum) {
  c.selection.validCruises.resize(1);
  c.selection.validCruises[0].dateMin = c.selection.validCruises[0].dateMax = 19960101;
  c.selection.validCruiseCount = 1;
  auto d = collectTemporalDistribution(c);
  ASSERT_EQ(d->yearBins(), 1);
  // The three July stations of 1996; the February one is not selected.
  EXPECT_EQ(d->yearCounts[0], 3);
  c.clearValidStations();
  d = collectTemporalDistribution(c);
  // Without stations the maxima keep the marker kNoCountYet, and the page must still be drawable
  // from such a distribution. The year range remains, since it comes from the cruises.
  EXPECT_EQ(d->maxMonthCount, kNoCountYet);
  EXPECT_EQ(d->maxYearCount, kNoCountYet);
  EXPECT_FALSE(drawnPage(*d).isNull());
}

// Months with stations are filled above the month chart's base line (17.5
// cm up the page), months without stay white; the year chart (base 4.5 cm)
// fills every year bin with stations, the last one included.
TEST_F(TemporalDistributionTest, PageFillsTheBinsThatHoldStations) {
  const auto d = collectTemporalDistribution(c);
  const QImage page = drawnPage(*d);
  const QRgb fill = qRgb(Vcolor[7][0], Vcolor[7][1], Vcolor[7][2]) & 0xFFFFFF;
  const QRgb white = qRgb(255, 255, 255) & 0xFFFFFF;
  for (int m = 1; m <= 12; ++m) {
    // Month bins are 1 cm wide and start at 5.5 cm, so the sample is taken at the middle of the
    // bin, 12.0 cm for July. At 0.3 cm above the base line even a bin with a single station must
    // be filled.
    const double x = 5.5 + m - 0.5;
    EXPECT_EQ(pagePixelOf(page, x, 17.5 + 0.3), d->monthCounts[m - 1] > 0 ? fill : white) << "month " << m;
  }
  for (int k = 0; k < 4; ++k) {
    // Four years share the same 12 cm, 3 cm each, with centres at 7, 10, 13 and 16 cm. All four
    // hold stations; 1997 has only the one without a month.
    const double x = 5.5 + 3.0 * (k + 0.5);
    EXPECT_EQ(pagePixelOf(page, x, 4.5 + 0.3), d->yearCounts[static_cast<size_t>(k)] > 0 ? fill : white)
        << "year " << 1995 + k;
  }
  EXPECT_EQ(pagePixelOf(page, 1.0, 29.0), white) << "the page is white";
}

TEST_F(TemporalDistributionTest, EpsFileHasItsStructureAndRendersTheBins) {
  fs::create_directories(dir.path() + "/pictures");
  // The first companion path is the folder the save question proposes. After a successful write it
  // becomes the folder of the chosen file, with its closing slash.
  c.paths.companionPaths[0] = dir.path() + "/start/";
  const auto d = collectTemporalDistribution(c);
  ASSERT_EQ(writeTemporalDistributionEPS(c.paths, *d, temporalPageTexts(c.paths, services, -1), services), 1);
  EXPECT_EQ(fileQuestion, "Select PostScript File ...|PostScript (*.eps)|" + dir.path() + "/start/TempDistr.eps");
  EXPECT_EQ(c.paths.companionPaths[0], dir.path() + "/pictures/");
  ASSERT_EQ(prompts.prompts().size(), 1u);
  EXPECT_EQ(prompts.prompts()[0].caption, "Writing PostScript File ...");
  EXPECT_EQ(prompts.prompts()[0].text, "Plot Written to:\n\n" + epsFile);

  const std::vector<std::string> lines = platform::readTextLines(epsFile);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines.front(), "%!PS-Adobe-3.0 EPSF-3.0");
  EXPECT_EQ(lines.back(), "%%Trailer");
  // The box round the charts reaches down to the collection stamp, which
  // stands right below the year chart (its ink is measured where the page
  // is rendered).
  const auto box = std::find_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.rfind("%%BoundingBox: ", 0) == 0; });
  ASSERT_NE(box, lines.end());
  int left = 0, bottom = 0, right = 0, top = 0;
  // In a scanf format %% matches one percent sign, so four are needed for the two in the file. The
  // box is in points: the year chart's base at 4.5 cm is about 128, so a bottom between 40 and 90
  // lies roughly 1.3 to 3 cm below it.
  ASSERT_EQ(std::sscanf(box->c_str(), "%%%%BoundingBox: %d %d %d %d", &left, &bottom, &right, &top), 4) << *box;
  EXPECT_EQ(left, 73);
  EXPECT_EQ(right, 556);
  EXPECT_EQ(top, 781);
  EXPECT_LT(bottom, 90) << "the stamp below the charts";
  EXPECT_GT(bottom, 40) << "the stamp right below the charts, not at the page's foot";
  int ticks = 0, monthLabels = 0, stamps = 0, collectionStamps = 0;
  for (const std::string& line : lines) {
    stamps += line == "%%PS-OBJECT: QEL_Stamp begin";
    collectionStamps += line == "%%PS-OBJECT: QEL_CollectionStamp begin";
    // Ticks are empty strings at the bin edges, 13 for 12 months. Month labels have three letters,
    // which puts the closing bracket at index 4; a four-digit year would put it at index 5 and is
    // not counted.
    ticks += line.rfind("() ", 0) == 0 && line.find(" ymin showstring") != std::string::npos;
    monthLabels +=
        line.size() > 5 && line[0] == '(' && line[4] == ')' && line.find(" ymin showstring") != std::string::npos;
  }
  EXPECT_EQ(ticks, 13);
  EXPECT_EQ(monthLabels, 12);
  EXPECT_EQ(stamps, 2) << "one beside each chart";
  EXPECT_EQ(collectionStamps, 1);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "(Jan) 0.500000 ymin showstring"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "(Dec) 11.500000 ymin showstring"), lines.end());
  // Each step line of the month chart: one move and 23 line commands.
  const auto move = std::find(lines.begin(), lines.end(), "0.7 setgray 0 2 M");
  ASSERT_NE(move, lines.end());
  for (int k = 1; k <= 23; ++k) EXPECT_EQ(move[k].back(), 'L') << move[k];
  EXPECT_EQ(move[24], "xmax 0 L 0 0 L 0 2 L fill np");

  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  // At 72 dots per inch one pixel is one PostScript point, hence 72 / 2.54 dots per cm below.
  const QImage page = renderPostScript(epsFile, 72);
  ASSERT_FALSE(page.isNull()) << "Ghostscript refused the file";
  constexpr double kDotsPerCm = 72.0 / 2.54;
  const auto pixel = [&](double xcm, double ycm) {
    return page.pixel(static_cast<int>(xcm * kDotsPerCm), page.height() - 1 - static_cast<int>(ycm * kDotsPerCm)) &
           0xFFFFFF;
  };
  // The EPS file fills with setgray 0.7, and 0.7 x 255 = 178.5, rounded to 179; the picture uses
  // the palette colour instead.
  const QRgb grey = qRgb(179, 179, 179) & 0xFFFFFF;
  const QRgb white = qRgb(255, 255, 255) & 0xFFFFFF;
  for (int m = 1; m <= 12; ++m)
    EXPECT_TRUE(nearColour(pixel(5.5 + m - 0.5, 17.5 + 0.3), d->monthCounts[m - 1] > 0 ? grey : white))
        << "month " << m;
  for (int k = 0; k < 4; ++k)
    EXPECT_TRUE(
        nearColour(pixel(5.5 + 3.0 * (k + 0.5), 4.5 + 0.3), d->yearCounts[static_cast<size_t>(k)] > 0 ? grey : white))
        << "year " << 1995 + k;
}

TEST_F(TemporalDistributionTest, EpsNumbersUseADecimalPointInAnyLocale) {
  QEL_COMMA_LOCALE_OR_SKIP(locale);
  fs::create_directories(dir.path() + "/pictures");
  const auto d = collectTemporalDistribution(c);
  ASSERT_EQ(writeTemporalDistributionEPS(c.paths, *d, temporalPageTexts(c.paths, services, -1), services), 1);
  const std::vector<std::string> lines = platform::readTextLines(epsFile);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "(Feb) 1.500000 ymin showstring"), lines.end());
  int systems = 0;
  for (const std::string& line : lines)
    if (line.size() > 6 && std::isdigit(static_cast<unsigned char>(line[0])) &&
        line.substr(line.size() - 6) == "UsrSys") {
      ++systems;
      EXPECT_EQ(line.find(','), std::string::npos) << line;
      // The 5.5 is the number at risk here: formatted by a comma locale it would read 5,5 and
      // break the PostScript. One such line is expected for each chart.
      EXPECT_NE(line.find(" 12 5.5 0 "), std::string::npos) << line;
    }
  EXPECT_EQ(systems, 2);
}

TEST_F(TemporalDistributionTest, CancelledFileWritesNothing) {
  // An empty path from the save question means cancelled. The writer then returns 0, shows no
  // message and leaves the remembered folder alone.
  epsFile.clear();
  c.paths.companionPaths[0] = "/somewhere/";
  const auto d = collectTemporalDistribution(c);
  EXPECT_EQ(writeTemporalDistributionEPS(c.paths, *d, temporalPageTexts(c.paths, services, -1), services), 0);
  EXPECT_EQ(c.paths.companionPaths[0], "/somewhere/");
  EXPECT_TRUE(prompts.prompts().empty());
}

// The dialog draws the page in its frame at the screen font scale; Print
// puts the page on the printer the print dialog set up.
TEST_F(TemporalDistributionTest, DialogShowsThePageAndPrintsIt) {
  // The dialog's constructor is not given the collection; it takes it from the parameter block, so
  // ptr1 must be set first. The dialog hands its distribution back through ptr2.
  DlgParamBlock.ptr1 = &c;
  tempdistrDlg dialog(services, -1);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Temporal Distribution");
  EXPECT_EQ(DlgParamBlock.ptr2, &dialog.distribution());
  // At least the page's own 0.75; more where the frame is small for the
  // screen's text (the labels' height is measured by the window tests).
  EXPECT_GE(DlgParamBlock.fval1, 0.75f);
  ASSERT_EQ(dialog.picture()->size(), QSize(490, 610));
  const QImage shown = dialog.picture()->grab().toImage();
  const QRgb fill = qRgb(Vcolor[7][0], Vcolor[7][1], Vcolor[7][2]) & 0xFFFFFF;
  EXPECT_EQ(pagePixelOf(shown, 5.5 + 6.5, 17.5 + 0.3), fill) << "July holds stations";

  const std::string pdf = dir.path() + "/printed.pdf";
  prompts.onDialog([](QDialog&) { return 0; });  // cancelled: nothing printed
  prompts.onDialog([&](QDialog& d) {
    // The cast to a reference throws if another kind of dialog appears. Sending the output to a
    // PDF file here, before accepting, keeps the test from needing a real printer.
    QPrinter* printer = dynamic_cast<QPrintDialog&>(d).printer();
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(printer->docName().toStdString(), "QEL Plot");
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf));
    return 1;
  });
  // The queued answers are used in order: the first click meets the cancelled dialog, the second
  // the accepted one.
  dialog.PBPrint->click();
  EXPECT_FALSE(fs::exists(pdf));
  dialog.PBPrint->click();
  ASSERT_TRUE(fs::exists(pdf));
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  const QImage printed = renderPostScript(pdf, 72);
  ASSERT_FALSE(printed.isNull());
  // The fill colour is counted over the whole sheet, so the test does not depend on where the page
  // lands on the printer's paper.
  int filled = 0;
  for (int y = 0; y < printed.height(); ++y)
    for (int x = 0; x < printed.width(); ++x) filled += nearColour(printed.pixel(x, y), fill);
  EXPECT_GT(filled, 500) << "the histograms are on the printed page";
}

TEST_F(TemporalDistributionTest, CommandDoesNothingWithoutSelectedStations) {
  c.clearValidStations();
  // With no valid stations the command must return before it sets a status text.
  showTemporalDistribution(c, host->currentStation(), host->runStatus(), services, -1);
  EXPECT_EQ(prompts.unusedAnswers(), 0u);
  EXPECT_TRUE(host->statusTexts.empty());
}

}  // namespace
}  // namespace qel::test
