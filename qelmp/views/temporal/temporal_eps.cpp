// The temporal-distribution page as an Encapsulated PostScript file.
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/fonts.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "platform/qt_paths.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/views/temporal/temporal_charts.h"
#include "qelmp/views/temporal/temporal_distribution.h"
#include "qelmp/views/utility_services.h"

namespace qel {
namespace {

constexpr int kPictureDirectorySlot = 0;  // among the collection's companion paths
constexpr char kNativeFont[] = "Helvetica-Bold";
// The box of the charts on the page (points): left, bottom, right, top.
constexpr float kChartsBox[4] = {73.0f, 90.0f, 556.0f, 781.0f};
// The collection stamp stands this far below the charts (cm).
constexpr float kStampGapCm = 0.25f;

// The collection stamp right below the charts, across their box, at the
// page's scale of 1; the box's bottom and right (points), moved out to hold
// it: long file names push the stamp's user line past the charts.
struct PageBox {
  int bottom, right;
};
PageBox placeStampBelowCharts(CollectionStamp& stamp, float fontFactor) {
  // The box is kept in points while the stamp is placed in centimetres, hence the divisions here
  // and the multiplications on the way back.
  placeCollectionStamp(stamp, kChartsBox[0] / kPointsPerCm, kChartsBox[2] / kPointsPerCm,
                       kChartsBox[1] / kPointsPerCm - kStampGapCm, fontFactor);
  // Set before the extent is measured, so that the box fits the stamp at the scale it is written
  // with.
  stamp.magnify = 1.0f;
  const StampExtent e = collectionStampExtent(stamp, fontFactor);
  // Rounded outwards so that the whole-number box cuts nothing off: a bottom of 71.4 becomes 71
  // and a right edge of 560.2 becomes 561. The min and max keep the box from getting smaller than
  // the charts.
  return {static_cast<int>(std::floor(std::min(kChartsBox[1], e.bottom * kPointsPerCm))),
          static_cast<int>(std::ceil(std::max(kChartsBox[2], e.right * kPointsPerCm)))};
}

std::string temporalPostScriptText(const std::string& text) {
  // MkePSString rewrites the text in place, so the buffer is made larger than the text: four bytes
  // per character, the length of a PostScript octal escape, and 8 more. The zero fill ends the
  // copied text.
  std::vector<char> buffer(text.size() * 4 + 8, '\0');
  std::copy(text.begin(), text.end(), buffer.begin());
  bromlet::MkePSString(buffer.data(), static_cast<int>(buffer.size()));
  return buffer.data();
}

void writeStepLines(PostScriptStream* ps, const std::vector<std::pair<float, int32_t>>& steps, bool yearAxis) {
  // Starts at the second point because the caller has already moved to the first one with M. An
  // empty step line writes nothing.
  for (size_t k = 1; k < steps.size(); ++k) {
    const auto& [x, count] = steps[k];
    // Month edges are whole numbers from 0 to 12, so the cast loses nothing. %g keeps six
    // significant digits, enough for whole years within the limit set by yearOfDate.
    ps->write(yearAxis ? platform::cformat("%g %d L\n", x, count)
                       : platform::cformat("%d %d L\n", static_cast<int>(x), count));
  }
}

void writeMonthChart(PostScriptStream* ps, const TemporalDistribution& d, const TemporalCharts& charts,
                     const std::string& title) {
  // The same viewport numbers as in drawMonthChart; change both together, or the file and the
  // screen will differ.
  PSUsrSys(ps, "", 0.0f, 12.0f, 12.0f, 5.5f, 0.0f, charts.monthMax, 9.0f, 17.5f);
  ps->write(platform::cformat("/ytitle [(No. Stations)] def %g SetMyFont\n", 10.0f));
  ps->write(platform::cformat("%10.3f %10.3f %10.3f yaxlabl\n", charts.monthY.start, charts.monthY.minor,
                              charts.monthY.major));
  ps->write(platform::cformat("usrsys /lorg 2 def %g 1.3 mul SetMyFont\n", 10.0f));
  ps->write(platform::cformat("(%s) xmin xmax mean ymax showstring\n\n", title.c_str()));
  // Ticks belong at the 13 month edges and names at the 12 bin middles, so tic? is true for the
  // first loop only.
  ps->write(platform::cformat("/tic? true def /lorg 1 def %g SetMyFont\n", 10.0f));
  for (int i = 0; i <= 12; ++i) ps->write(platform::cformat("() %d ymin showstring\n", i));
  ps->write("/tic? false def\n");
  for (int i = 1; i <= 12; ++i)
    ps->write(platform::cformat("(%s) %f ymin showstring\n", bromlet::szMonth[i - 1], static_cast<float>(i) - 0.5f));
  const auto steps = temporalStepLine(0.0f, d.monthCounts, 12);
  ps->write(platform::cformat("usrsys %s np\n", "medium_line"));
  // The fill pass: from the first count along the steps, down to zero at xmax, back to 0 and up to
  // the first count again.
  ps->write(platform::cformat("0.7 setgray 0 %d M\n", d.monthCounts[0]));
  writeStepLines(ps, steps, false);
  ps->write(platform::cformat("xmax 0 L 0 0 L 0 %d L fill np\n\n", d.monthCounts[0]));
  // Filling uses up the path, so the steps are written a second time for the black line, now
  // without the part along zero.
  ps->write(platform::cformat("0 setgray %s 0 %d M\n", "thin_line", d.monthCounts[0]));
  writeStepLines(ps, steps, false);
  ps->write("stroke usrsys\n\n");
}

void writeYearChart(PostScriptStream* ps, const TemporalDistribution& d, const TemporalCharts& charts,
                    const std::string& title) {
  PSUsrSys(ps, "\n0 setgray\n", charts.yearXMin, charts.yearXMax, 12.0f, 5.5f, 0.0f, charts.yearMax, 9.0f, 4.5f);
  ps->write(platform::cformat("/title [(%s)] def /xtitle [(Year)] def  %g SetMyFont\n", title.c_str(), 10.0f));
  ps->write(platform::cformat("%10.3f %10.3f %10.3f xaxlabl\n", charts.yearX.start, 1.0f, charts.yearX.major));
  ps->write("/ytitle [(No. Stations)] def\n");
  ps->write(
      platform::cformat("%10.3f %10.3f %10.3f yaxlabl\n", charts.yearY.start, charts.yearY.minor, charts.yearY.major));
  // dousrclip limits drawing until the grestore at the end of this function, so the gsave here
  // must keep its partner.
  ps->write(platform::cformat("gsave usrsys %s dousrclip 0.7 setgray\n", "thick_line"));
  // yearCounts[0] does not exist without bins; a first count of 0 then leaves both paths flat on
  // the zero line.
  const int32_t first = d.yearBins() > 0 ? d.yearCounts[0] : 0;
  const auto steps = temporalStepLine(charts.yearXMin, d.yearCounts.data(), d.yearBins());
  ps->write(platform::cformat("np %g %d M\n", charts.yearXMin, first));
  writeStepLines(ps, steps, true);
  // The year axis does not start at 0, so the outline closes at xmin where the month chart can
  // write a plain 0.
  ps->write(platform::cformat("xmax 0 L xmin 0 L xmin %d L fill np\n\n", first));
  ps->write(platform::cformat("0 setgray %s %g %d M\n", "thin_line", charts.yearXMin, first));
  writeStepLines(ps, steps, true);
  ps->write("stroke grestore usrsys\n\n");
}

}  // namespace

int writeTemporalDistributionEPS(CollectionPaths& paths, const TemporalDistribution& d, const TemporalPageTexts& texts,
                                 const UtilityServices& services) {
  // A reference into the caller's paths: the assignment further down changes the collection's
  // picture directory itself.
  std::string& pictureDir = paths.companionPaths[kPictureDirectorySlot];
  const std::string path =
      services.chooseSaveFile("Select PostScript File ...", "PostScript (*.eps)", pictureDir + "TempDistr.eps");
  // No file was chosen; this returns before the picture directory is touched.
  if (path.empty()) return 0;
  // A font set that was never filled would write an empty font and a zero size.
  const char* font = mFS.psFontName[0] ? mFS.psFontName : "Helvetica";
  const float sizeFactor = mFS.sizeFactor > 0.0f ? mFS.sizeFactor : 1.0f;
  // A copy, because placing the stamp changes it and texts is const. The same copy is written at
  // the end, so it stands where the bounding box was computed for it.
  CollectionStamp stamp = texts.collection;
  const PageBox box = placeStampBelowCharts(stamp, sizeFactor);
  // The bounding box is part of the header, which is handed over when the file is opened, so the
  // stamp has to be placed and measured before that. Each %%%% in the format comes out as %%.
  const std::string first = platform::cformat(
      "%%%%Creator: Quelmar\n%%%%Pages: 1\n%%%%DocumentFonts: %s %s\n%%%%BoundingBox: %d %d %d %d\n"
      "%%%%EndComments\n\n",
      font, kNativeFont, static_cast<int>(kChartsBox[0]), box.bottom, box.right, static_cast<int>(kChartsBox[3]));
  const std::string second = platform::cformat(
      "\n%%%%Page: \"1\" 1\n%%%%PageOrientation: Portrait\nBeginPlot\n\n0 setgray /fontfak %g def\n/dfltFont (%s) "
      "def\n/nativeFont (%s) def\n\n",
      sizeFactor, font, kNativeFont);
  // The slash is put back because the suggested file name is appended directly to this directory.
  // It is set before the file is opened, so the choice is remembered even if opening fails.
  pictureDir = platform::pathFromQString(QFileInfo(platform::pathToQString(path)).absolutePath()) + "/";
  std::unique_ptr<PostScriptStream> ps =
      PSOpenFile(path.c_str(), services.preamblePath.c_str(), first.c_str(), second.c_str(), 1);
  if (!ps) return 0;
  const TemporalCharts charts = temporalCharts(d);
  const std::string title = temporalPostScriptText(texts.title);
  writeMonthChart(ps.get(), d, charts, title);
  writePSStamp(nullptr, ps.get(), texts.appName.c_str(), 6.0f, 0);
  writeYearChart(ps.get(), d, charts, title);
  writePSStamp(nullptr, ps.get(), texts.appName.c_str(), 6.0f, 0);
  writePSCollectionStamp(nullptr, ps.get(), stamp, 1);
  ps->write("\nshowpage\nEndPlot\n\n%%Trailer\n");
  // The result is known only after closing, so the message and the return value wait for it.
  const bool written = ps->close();
  platform::showMessage(platform::MessageIcon::Information, "Writing PostScript File ...",
                        written ? "Plot Written to:\n\n" + path : "Could not write the plot to:\n\n" + path);
  return written ? 1 : 0;
}

}  // namespace qel
