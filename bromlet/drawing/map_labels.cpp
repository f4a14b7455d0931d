#include "bromlet/drawing/map_labels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <utility>

#include "bromlet/axis_system.h"
#include "bromlet/drawing_state.h"
#include "bromlet/fonts.h"
#include "bromlet/map_axes.h"
#include "bromlet/map_frame.h"
#include "bromlet/postscript.h"
#include "platform/cnumeric.h"

namespace bromlet::drawing {

namespace {

using qel::platform::cformat;

// Two labels keep apart when their boxes' centres lie farther apart along
// the first one's text than half their widths together, or across it than
// half their heights together.
bool boxesApart(const MapLabelBox& a, const MapLabelBox& b) {
  const double r = a.angle * std::numbers::pi / 180.0;
  // Pixel rows grow downwards: the text's direction is (cos, -sin).
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double along = std::fabs(dx * std::cos(r) - dy * std::sin(r));
  const double across = std::fabs(dx * std::sin(r) + dy * std::cos(r));
  return along > (a.width + b.width) / 2 || across > (a.height + b.height) / 2;
}

// The smallest stride at which each k-th box keeps apart from the next k-th.
// Summed over the strides tried the pairs are n log n at most.
size_t strideApart(const std::vector<MapLabelBox>& boxes) {
  size_t k = 1;
  for (; k < boxes.size(); ++k) {
    bool all = true;
    for (size_t i = 0; i + k < boxes.size() && all; i += k) all = boxesApart(boxes[i], boxes[i + k]);
    if (all) break;
  }
  return k;
}

// The box of a label measured on the surface (dli) with its origin at
// pixel (x, y): its centre lies along the text and up from the origin by
// the parts of its width and height the label origin gives.
MapLabelBox measuredBox(double x, double y, double angle, int labelOrigin) {
  double lorgX = 0, lorgY = 0;
  lorgOffsets(labelOrigin, &lorgX, &lorgY);
  const double r = angle * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
  const double along = (lorgX + 0.5) * dli.width, up = (lorgY + 0.5) * dli.lineHeight;
  return {x + along * c - up * s, y - along * s - up * c, angle, dli.width, dli.lineHeight};
}

// The labels that end at their origin stand beside the outline.
constexpr int kEndsAtOrigin = 7;

// How far a label that ends at its origin, its box height high, must move
// back along its text (direction angle in degrees, pixel rows growing
// downwards) so that no outline pixel lies under its box: the farthest
// outline pixel behind the origin within half the height across the text
// (the origin itself on the outline among them), and gap more for the
// outline's pen; 0 when none is.
double clearance(MapPixel origin, double angle, double height, double gap, const std::vector<MapPixel>& outline) {
  const double r = angle * std::numbers::pi / 180.0, c = std::cos(r), s = std::sin(r);
  double back = -1;
  for (const MapPixel& p : outline) {
    const double dx = p.x - origin.x, dy = p.y - origin.y;
    const double along = dx * c - dy * s, across = dx * s + dy * c;
    if (along <= 0 && std::fabs(across) <= height / 2) back = std::max(back, -along);
  }
  return back >= 0 ? back + gap : 0;
}

void drawLabelOnScreen(Device& dev, const MapLabel& l, float fontSize, MakeMapLabel makeLabel) {
  char text[kMapLabelChars];
  dev.setLabelOrigin(l.labelOrigin);
  makeLabel(l.value, text, 0);
  dev.text(text, l.x, l.y, l.angle, fontSize);
}

// The label for the prolog's procedure: "/labl [(text)] def angle x y"
// followed by procedure.
void writeRowLabel(Device& dev, const MapLabel& l, float fontSize, MakeMapLabel makeLabel, const char* procedure) {
  PostScriptFile* ps = dev.ps();
  char text[kMapLabelChars];
  makeLabel(l.value, text, 1);
  dev.psFont(fontSize);
  ps->write(cformat("/lorg %d def %g SetMyFont\n", l.labelOrigin, fontSize));
  ps->write(cformat("/labl [(%s)] def\n%g  %g %g %s\n", text, l.angle, l.x, l.y, procedure));
}

}  // namespace

MapLabel placeMapLabel(float lon, float lat, float value, float lonSpan, int labelOrigin, bool longitude) {
  MapLabel l{.value = value, .labelOrigin = labelOrigin};
  bool turned = false;
  l.angle = mapLabelAngle(lon, lat, lonSpan, &l.x, &l.y, &turned);
  if (longitude && turned && labelOrigin == 2) l.labelOrigin = 1;
  return l;
}

void drawMapLabel(Device& dev, const MapLabel& label, float fontSize, MakeMapLabel makeLabel) {
  if (dev.onScreen()) drawLabelOnScreen(dev, label, fontSize, makeLabel);
  if (dev.ps()) writeRowLabel(dev, label, fontSize, makeLabel, "rotlabl");
}

MapLabelRows::MapLabelRows(Device& dev, std::vector<float> outlineX, std::vector<float> outlineY)
    : dev_(dev), outlineX_(std::move(outlineX)), outlineY_(std::move(outlineY)) {
  PostScriptFile* ps = dev_.ps();
  if (!ps) return;
  std::string points = "[";
  for (size_t i = 0; i < outlineX_.size(); ++i) points += cformat("%g %g\n", outlineX_[i], outlineY_[i]);
  ps->write(points + "] MapLabelsNew\n");
}

void MapLabelRows::draw(const std::vector<MapLabel>& row, float fontSize, MakeMapLabel makeLabel) {
  if (row.empty()) return;
  if (dev_.onScreen()) drawOnScreen(row, fontSize, makeLabel);
  if (dev_.ps()) writeRow(row, fontSize, makeLabel);
}

MapLabelBox MapLabelRows::placeOnScreen(MapLabel& label, float fontSize, MakeMapLabel makeLabel,
                                        const std::vector<MapPixel>& outline) const {
  char text[kMapLabelChars];
  makeLabel(label.value, text, 0);
  dev_.measureText(text, label.x, label.y, fontSize);
  const MapPixel origin{static_cast<double>(VX.pixel(label.x)), static_cast<double>(VY.pixel(label.y))};
  if (label.labelOrigin == kEndsAtOrigin) {
    // The outline's pen (the frame's width index) and a pixel of rounding
    // more, at least the tenth of a line the page keeps.
    float pageWidth = 0;
    const double gap = std::max(0.1 * dli.lineHeight, PixelLineWidth(kMapOutlineWidthIndex, &pageWidth) + 1.0);
    const double back = clearance(origin, label.angle, dli.lineHeight, gap, outline);
    const double r = label.angle * std::numbers::pi / 180.0;
    if (back > 0 && VX.pixPerUser != 0 && VY.pixPerUser != 0) {
      label.x -= static_cast<float>(back * std::cos(r) / VX.pixPerUser);
      label.y += static_cast<float>(back * std::sin(r) / VY.pixPerUser);
      return measuredBox(origin.x - back * std::cos(r), origin.y + back * std::sin(r), label.angle, label.labelOrigin);
    }
  }
  return measuredBox(origin.x, origin.y, label.angle, label.labelOrigin);
}

void MapLabelRows::drawOnScreen(const std::vector<MapLabel>& row, float fontSize, MakeMapLabel makeLabel) {
  std::vector<MapPixel> outline(outlineX_.size());
  for (size_t i = 0; i < outline.size(); ++i)
    outline[i] = {static_cast<double>(VX.pixel(outlineX_[i])), static_cast<double>(VY.pixel(outlineY_[i]))};
  std::vector<MapLabel> placed = row;
  std::vector<MapLabelBox> boxes;
  boxes.reserve(row.size());
  for (MapLabel& l : placed) boxes.push_back(placeOnScreen(l, fontSize, makeLabel, outline));
  const size_t k = strideApart(boxes);
  const size_t earlier = shown_.size();
  for (size_t i = 0; i < placed.size(); i += k) {
    const auto clear = [&](const MapLabelBox& b) { return boxesApart(b, boxes[i]); };
    if (!std::all_of(shown_.begin(), shown_.begin() + static_cast<std::ptrdiff_t>(earlier), clear)) continue;
    drawLabelOnScreen(dev_, placed[i], fontSize, makeLabel);
    shown_.push_back(boxes[i]);
  }
}

void MapLabelRows::writeRow(const std::vector<MapLabel>& row, float fontSize, MakeMapLabel makeLabel) {
  // The prolog measures the whole row in the page's font before the first
  // label is shown.
  char text[kMapLabelChars];
  dev_.psFont(fontSize);
  std::string labels = cformat("%g SetMyFont\n[", fontSize);
  for (const MapLabel& l : row) {
    makeLabel(l.value, text, 1);
    labels += cformat("(%s) %g %g %g %d\n", text, l.angle, l.x, l.y, l.labelOrigin);
  }
  dev_.ps()->write(labels + "] MapLabelStride\n");
  for (const MapLabel& l : row) writeRowLabel(dev_, l, fontSize, makeLabel, "maprotlabl");
}

}  // namespace bromlet::drawing
