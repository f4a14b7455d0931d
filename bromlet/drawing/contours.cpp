/*
 * Draws contour lines and their labels on the surface and in PostScript from one layout.
 * ContourField settles the levels' colours, has the pieces and labels laid out in full, then
 * passes them to one of two orderings picked by the device's conventions. Both orderings go
 * through drawLines and the same label helpers, and test surface and stream separately because
 * either may be absent. Text written straight into the stream changes state behind the writer's
 * back, so the remembered state is forgotten after it.
 */
#include "bromlet/drawing/contours.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/contour_output.h"
#include "bromlet/drawing/viewport_frame.h"
#include "bromlet/drawing_state.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"

namespace bromlet::drawing {

namespace {

using qel::platform::cformat;

// The PostScript colour, width and style of a level's lines.
void writeLevelStyle(Device& dev, const ContourLevel& level) {
  PostScriptFile* ps = dev.ps();
  // Without this a level with the colour written last might get no colour command, as the writer
  // may skip repeats.
  ps->forgetColour();
  PSSetColor(ps, level.lineColour);
  // The clamp keeps the width inside the entries 0 to 5: a lineWidth of 9 takes entry 5, one of -1
  // entry 0.
  ps->write(cformat("%s %s\n", szPSlWidth[std::clamp(level.lineWidth, 0, 5)], dev.psLineStyleName(level.lineStyle)));
  ps->forgetState();
}

// Ends with colour index 0 current and label origin 0 still set, so a caller that needs its former
// colour must set it again.
void drawLabels(Device& dev, const ContourLabel* labels, int count) {
  dev.setLabelOrigin(0);
  for (int k = 0; k < count; ++k) {
    const ContourLabel& label = labels[k];
    dev.setColour(label.colour);
    dev.setFill(label.fill);
    // With %g a level of 10.0 reads "10" and one of 0.5 reads "0.5".
    dev.text(cformat("%g", label.value).c_str(), label.x, label.y, label.angle, static_cast<float>(label.size));
  }
  dev.setColour(0);
}

void writeLabels(Device& dev, const ContourLabel* labels, int count) {
  PostScriptFile* ps = dev.ps();
  // The canvas's labels lie in the gsave of their whole field.
  const bool ownGsave = !dev.conventions().contourLabelsFirst;
  // The gsave confines the clip written next to the labels. Under drawLabelsFirst the clip holds
  // for the lines as well and ends with that function's grestore.
  if (ownGsave) ps->gsave();
  ps->write("dousrclip\n\n");
  for (int k = 0; k < count; ++k) CTwriteLabel(ps, labels[k]);
  if (ownGsave) ps->grestore();
  ps->write("0 setgray\n");
  ps->forgetColour();
}

// Every level's pieces, each level with its own pen and PostScript style;
// the pieces come in the order of their levels.
void drawLines(Device& dev, const std::vector<ContourLevel>& levels, const std::vector<TracedPath>& pieces,
               int pathFormat) {
  // The iterator runs on across levels and is not reset. With pieces of levels 0, 0, 2 the loop
  // draws two for k = 0, none for k = 1 and one for k = 2; a piece out of order would hold up all
  // pieces behind it.
  auto piece = pieces.cbegin();
  for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
    const ContourLevel& level = levels[static_cast<size_t>(k)];
    if (dev.onScreen()) dev.beginContourLevel(level);
    if (dev.ps()) writeLevelStyle(dev, level);
    for (; piece != pieces.cend() && piece->level == k; ++piece) CToutpth(dev, *piece, level.level, pathFormat);
    if (dev.onScreen()) dev.endContourLevel();
  }
}

// Labels first, lines after them, both in one ContourField object.
void drawLabelsFirst(Device& dev, const ContourDrawing& drawing, const std::vector<ContourLevel>& levels,
                     int pathFormat, int remembered) {
  const int count = static_cast<int>(drawing.labels.size());
  PostScriptFile* ps = dev.ps();
  if (dev.onScreen()) {
    drawLabels(dev, drawing.labels.data(), count);
    // drawLabels has left index 0 current.
    dev.setColour(remembered);
  }
  if (ps) {
    // This gsave encloses labels and lines together; the grestore after the lines closes it.
    ps->write("\n%%PS-OBJECT: ContourField begin\ngsave\n\n%%PS-OBJECT: ContourLabels begin\n");
    writeLabels(dev, drawing.labels.data(), count);
    ps->write("%%PS-OBJECT: ContourLabels end\n\n\n%%PS-OBJECT: ContourLines begin\n");
  }
  drawLines(dev, levels, drawing.pieces, pathFormat);
  if (ps) {
    // cformat turns each doubled percent sign into one, so four are needed for the two that open
    // the marker.
    ps->write(cformat("0 setgray %s %s\n%%%%PS-OBJECT: ContourLines end\n", "very_thin_line", "solid_line"));
    ps->forgetState();
    ps->write("grestore\n%%PS-OBJECT: ContourField end\n\n");
  }
  if (dev.onScreen()) {
    dev.clipToViewport(1);
    if (mCGS.frameAfterContour) FrameVWP(dev, remembered);
  }
}

// Lines first, labels after them, each in their own object.
void drawLinesFirst(Device& dev, const ContourDrawing& drawing, const std::vector<ContourLevel>& levels,
                    int pathFormat, int remembered) {
  const int count = static_cast<int>(drawing.labels.size());
  PostScriptFile* ps = dev.ps();
  if (ps) ps->write("\n%%PS-OBJECT: ContourLines begin\n");
  drawLines(dev, levels, drawing.pieces, pathFormat);
  if (dev.onScreen()) {
    drawLabels(dev, drawing.labels.data(), count);
    // Restored before the frame, once the labels are done with the colour.
    dev.setColour(remembered);
    if (mCGS.frameAfterContour) FrameVWP(dev, remembered);
  }
  if (ps) {
    ps->write("%%PS-OBJECT: ContourLines end\n\n%%PS-OBJECT: ContourLabels begin\n");
    writeLabels(dev, drawing.labels.data(), count);
    ps->write(cformat("\n0 setgray %s %s\n", "solid_line", "very_thin_line"));
    ps->forgetState();
    ps->write("%%PS-OBJECT: ContourLabels end\n\n");
  }
}

}  // namespace

void CToutpth(Device& dev, const TracedPath& piece, float value, int pathFormat) {
  // A single point makes no line, so neither output gets it.
  if (piece.size() < 2) return;
  if (dev.onScreen()) dev.contourPiece(piece.plane);
  CTwritePath(dev.ps(), value, pathFormat, piece);
}

void CToutlbl(Device& dev, const ContourLabel* labels, int count) {
  // A count of 0 keeps the loops off the null pointer, though the stream still gets its clip and
  // gray commands.
  if (!labels) count = 0;
  if (dev.onScreen()) drawLabels(dev, labels, count);
  if (dev.ps()) writeLabels(dev, labels, count);
}

void ContourField(Device& dev, const float* field, const float* x, int nx, const float* y, int ny,
                  const ContourLevel* levels, int n, int groupPoints, int pathFormat,
                  const std::function<void(int percent)>& progress) {
  CTseedLabelPlaces();
  if (!levels) n = 0;
  // A colour of -1 is the colour map's colour of the level.
  std::vector<ContourLevel> drawn;
  // The levels are copied, so the caller's array stays as it was, and layout and drawing see the
  // same resolved colours.
  for (int k = 0; k < n; ++k) drawn.push_back(CTlevelColours(levels[k]));
  // Labels are measured by the device that will draw them, so the gaps fit its font.
  const auto measure = [&dev](const std::string& text, int size) { return dev.contourLabelExtent(text, size); };
  const auto beforeLevel = [&](int k) {
    // Integer percent of levels begun: k = 3 of n = 8 gives 37.
    if (progress) progress(100 * k / n);
  };
  ContourDrawing drawing;
  try {
    drawing = CTlayOutField(field, x, nx, y, ny, drawn.data(), n, groupPoints, measure, beforeLevel);
  } catch (const std::bad_alloc&) {
    qel::platform::showMessage(qel::platform::MessageIcon::Warning, "ContourField ...",
                               "Could not allocate space for contour labels.");
    // The layout comes before the first drawing call, so returning here leaves no half-written
    // PostScript object.
    return;
  }
  const int remembered = mCGS.colorIndex[0];
  if (dev.conventions().contourLabelsFirst) {
    drawLabelsFirst(dev, drawing, drawn, pathFormat, remembered);
  } else {
    drawLinesFirst(dev, drawing, drawn, pathFormat, remembered);
  }
}

}  // namespace bromlet::drawing
