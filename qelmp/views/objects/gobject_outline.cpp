/*
 * Works out, in canvas pixels, the outline enclosing a graphics object, and uses it for saving the
 * pixels beneath the object and for finding the object at a point. computeGObjectOutline measures
 * texts and converts coordinates through the shared VX, VY and dli state, so the object's window
 * must be selected before it, whereas moveGObject selects the window itself. The outline is stored
 * in the object as parts, which gobjectAt tests later without needing a painter. Laying out a
 * legend or unit arrow also stores its box sizes, and fitLegendTextSize goes the other way, from a
 * box to a text size.
 */
#include "qelmp/views/objects/gobject_outline.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <variant>
#include <vector>

#include "bromlet/fonts.h"
#include "bromlet/geometry.h"
#include "bromlet/projection.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/objects/object_window.h"

namespace qel {
namespace {

using bromlet::dli;

constexpr double kBandHalfWidthCm = 0.1;

struct Point {
  double x = 0, y = 0;
};

// The outline as parts of consecutive points.
class OutlineBuilder {
 public:
  // Constructing a builder discards the object's former outline, so a caller that may want to keep
  // it has to decide that first.
  explicit OutlineBuilder(GObject& o) : o_(o) {
    o_.partStart.clear();
    o_.partSize.clear();
    o_.outlineX.clear();
    o_.outlineY.clear();
  }
  // Part k covers partSize[k] points from index partStart[k]: two boxes in a row give starts 0 and
  // 5, each with size 5.
  void startPart() {
    o_.partStart.push_back(static_cast<int32_t>(o_.outlineX.size()));
    o_.partSize.push_back(0);
  }
  // Needs a startPart before it, since the point is counted in the last part and partSize.back()
  // is undefined on an empty vector.
  void add(int x, int y) {
    o_.outlineX.push_back(x);
    o_.outlineY.push_back(y);
    ++o_.partSize.back();
  }
  // A closed box of half side h around (x, y).
  void box(int x, int y, int h) {
    startPart();
    add(x - h, y - h);
    add(x + h, y - h);
    add(x + h, y + h);
    add(x - h, y + h);
    add(x - h, y - h);
  }
  // A closed box between two user corners.
  void userBox(float left, float top, float right, float bottom) {
    startPart();
    add(VX.pixel(left), VY.pixel(top));
    add(VX.pixel(right), VY.pixel(top));
    add(VX.pixel(right), VY.pixel(bottom));
    add(VX.pixel(left), VY.pixel(bottom));
    add(VX.pixel(left), VY.pixel(top));
  }

 private:
  GObject& o_;
};

// Width and height in pixels of a text measured at size points.
struct TextExtent {
  double width = 0, height = 0;
};
// The result is copied out of the shared dli, which the next ScanString overwrites; callers can
// therefore hold several extents at once.
TextExtent measure(QPainter* p, const char* text, float size) {
  if (!text || !*text) return {};
  ScanString(p, text, 0.0f, 0.0f, size, 0);
  return {dli.width, dli.charHeight};
}

void annotationOutline(QPainter* p, OutlineBuilder& out, const GOAnnotation& a, const ObjectWindow& w) {
  float x = a.x, y = a.y;
  placeObjectPoint(w, x, y);
  const int px = VX.pixel(x), py = VY.pixel(y);
  out.startPart();
  // An empty text still gets a part of five equal points, so the outline is not empty and
  // saveBackground finds a 3 by 3 pixel rectangle.
  if (!a.Text[0]) {
    for (int i = 0; i < 5; ++i) out.add(px, py);
    return;
  }
  SetLorgVal(p, a.textAlign);
  ScanString(p, a.Text, x, y, static_cast<float>(a.ptSize), 0);
  QTransform turn;
  // Turns the text box about its anchor (px, py). Qt applies the last call to a point first, so
  // the anchor moves to the origin, the rotation follows, and the anchor moves back. Pixel y grows
  // downward, hence the minus sign for a counterclockwise Orientation.
  turn.translate(px, py);
  turn.rotate(-a.Orientation);
  turn.translate(-px, -py);
  for (const auto& corner : dli.box) {
    const QPoint q = turn.map(QPoint(corner.x, corner.y));
    out.add(q.x(), q.y());
  }
}

int symbolHalfSide(float size) { return static_cast<int>(std::trunc(VX.pixPerPage * size * 0.075f)); }

// The offset line of segment i (from p[i] to p[i + 1]) side cm to its left.
struct Segment {
  Point from, dir, normal;
};

// Gives one segment fewer than there are points, repeated points included, because bandVertex
// relies on segment i starting at point i. From (0, 0) to (3, 4) the length is 5, the direction
// (0.6, 0.8) and the normal (-0.8, 0.6).
std::vector<Segment> segmentsOf(const std::vector<Point>& pts) {
  std::vector<Segment> segments;
  Point normal{0.0, 1.0}, dir{1.0, 0.0};
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const double dx = pts[i + 1].x - pts[i].x, dy = pts[i + 1].y - pts[i].y;
    const double length = std::hypot(dx, dy);
    // A repeated point keeps the direction before it.
    if (length > 0.0) {
      dir = {dx / length, dy / length};
      normal = {-dir.y, dir.x};
    }
    segments.push_back({pts[i], dir, normal});
  }
  return segments;
}

Point offsetPoint(const Point& p, const Point& normal, double side) {
  return {p.x + side * normal.x, p.y + side * normal.y};
}

// Vertex i of the band side: ends moved perpendicular, inner points where
// the neighbouring offset lines meet.
Point bandVertex(const std::vector<Point>& pts, const std::vector<Segment>& seg, size_t i, double side) {
  if (seg.empty()) return offsetPoint(pts[i], {0.0, 1.0}, side);
  if (i == 0) return offsetPoint(pts[0], seg[0].normal, side);
  if (i == pts.size() - 1) return offsetPoint(pts[i], seg[i - 1].normal, side);
  const Segment& a = seg[i - 1];
  const Segment& b = seg[i];
  // Example with side 0.1 for the corner (0, 0), (1, 0), (1, 1): pa is (0, 0.1), pb is (0.9, 0),
  // cross is 1 and t is 0.9, so the vertex lands on (0.9, 0.1).
  const Point pa = offsetPoint(a.from, a.normal, side), pb = offsetPoint(b.from, b.normal, side);
  const double cross = a.dir.x * b.dir.y - a.dir.y * b.dir.x;
  // Parallel segments have no single meeting point, and dividing by a cross near zero would throw
  // the vertex far away.
  if (std::fabs(cross) < 1e-9) return offsetPoint(pts[i], b.normal, side);
  const double t = ((pb.x - pa.x) * b.dir.y - (pb.y - pa.y) * b.dir.x) / cross;
  return {pa.x + t * a.dir.x, pa.y + t * a.dir.y};
}

// A closed band 0.1 cm either side of the line: one side forward, the other
// backward, then the first point again.
void bandOutline(OutlineBuilder& out, const std::vector<float>& x, const std::vector<float>& y) {
  // The band is built in page units, because user units can differ in scale between x and y and
  // would make its width depend on the line's direction. A zero scale is replaced by 1 to keep the
  // division defined.
  const double ux = VX.userPerPage != 0.0f ? VX.userPerPage : 1.0f;
  const double uy = VY.userPerPage != 0.0f ? VY.userPerPage : 1.0f;
  std::vector<Point> pts(x.size());
  for (size_t i = 0; i < x.size(); ++i) pts[i] = {(x[i] - VX.umin) / ux, (y[i] - VY.umin) / uy};
  const std::vector<Segment> seg = segmentsOf(pts);
  const auto pixel = [&](const Point& c) {
    return QPoint(VX.pixel(static_cast<float>(VX.umin + c.x * ux)), VY.pixel(static_cast<float>(VY.umin + c.y * uy)));
  };
  out.startPart();
  for (size_t i = 0; i < pts.size(); ++i) {
    const QPoint q = pixel(bandVertex(pts, seg, i, kBandHalfWidthCm));
    out.add(q.x(), q.y());
  }
  // Going back along the other side keeps the ring from crossing itself at the ends. A line of n
  // points yields 2n + 1 outline points, so 5 for a simple line.
  for (size_t i = pts.size(); i-- > 0;) {
    const QPoint q = pixel(bandVertex(pts, seg, i, -kBandHalfWidthCm));
    out.add(q.x(), q.y());
  }
  const QPoint first = pixel(bandVertex(pts, seg, 0, kBandHalfWidthCm));
  out.add(first.x(), first.y());
}

void pathOutline(OutlineBuilder& out, const GObject& o, const ObjectWindow& w) {
  const GOPath& path = std::get<GOPath>(o.body);
  // The count is limited to the stored points and the coordinates are copied, so the projection
  // below leaves the object's own longitudes and latitudes unchanged.
  const int n = std::min<int>(path.nPts, static_cast<int>(path.x.size()));
  std::vector<float> x(path.x.begin(), path.x.begin() + std::max(n, 0)), y(path.y.begin(), path.y.begin() + std::max(n, 0));
  if (w.isMap) {
    bromlet::AdjustLongitude(x.data(), n, w.lonMin, w.lonMax, 0);
    for (int i = 0; i < n; ++i) bromlet::Project(&x[static_cast<size_t>(i)], &y[static_cast<size_t>(i)]);
  }
  if (o.type != GO_POLYGON) {
    if (n > 0) bandOutline(out, x, y);
    return;
  }
  out.startPart();
  for (int i = 0; i < n; ++i) out.add(VX.pixel(x[static_cast<size_t>(i)]), VY.pixel(y[static_cast<size_t>(i)]));
}

// Each point gets a part of its own, so the part number returned by gobjectAt is the index of the
// point in the set.
void symbolSetOutline(OutlineBuilder& out, const GOSymbolSet& s, const ObjectWindow& w) {
  const int h = symbolHalfSide(s.symbolSize);
  const int n = std::min<int>(s.nPts, static_cast<int>(s.x.size()));
  for (int i = 0; i < n; ++i) {
    float x = s.x[static_cast<size_t>(i)], y = s.y[static_cast<size_t>(i)];
    placeObjectPoint(w, x, y);
    out.box(VX.pixel(x), VY.pixel(y), h);
  }
}

// The legend's layout from its texts; false (outline kept) when it lists nothing.
bool legendLayout(QPainter* p, GOLegendSet& l) {
  if (l.entryCount == 0) return false;
  const TextExtent em = measure(p, "M", static_cast<float>(l.TextSize));
  const double emWidth = 0.75 * em.width, emHeight = 1.2 * em.height;
  double widest = 0;
  bool lines = false;
  for (int k = 0; k < std::min(l.entryCount, kLegendEntries); ++k) {
    const GOSymbolSet& e = *l.entries[static_cast<size_t>(k)];
    widest = std::max(widest, measure(p, e.Text, static_cast<float>(l.TextSize)).width);
    lines = lines || e.LineWidth != 0;
  }
  const double ppuX = VX.pixPerUser, ppuY = VY.pixPerUser;
  // With an M 16 pixels wide, emWidth is 12; at 6 pixels per user unit that is 2 units, so the key
  // takes 10 with lines or 5 without. A widest text of 60 pixels adds 10 and the margin 2, making
  // the box 22 wide with lines.
  l.keyWidth = static_cast<float>(emWidth / ppuX * (lines ? 5.0 : 2.5));
  l.boxWidth = static_cast<float>(widest / ppuX + l.keyWidth + emWidth / ppuX);
  // Keeps the sign of pixPerUser. Where that is negative, as for values growing upward, heights
  // are negative too: 18 pixels at -9 give rows of -2, and three entries a box of -8, so top +
  // boxHeight lies below top.
  l.rowHeight = static_cast<float>(emHeight / ppuY);
  l.boxHeight = static_cast<float>(l.entryCount + 1) * l.rowHeight;
  return true;
}

void unitArrowLayout(QPainter* p, GOUnitArrow& u) {
  const TextExtent m = measure(p, "M", static_cast<float>(u.TextSize));
  const TextExtent text = measure(p, u.Text, static_cast<float>(u.TextSize));
  const double em = m.width / VX.pixPerUser;
  u.arrowColumn = static_cast<float>(2.0 * em + VX.userPerPage * 1.1);
  u.boxWidth = static_cast<float>(text.width / VX.pixPerUser + u.arrowColumn + em);
  // The minus sign makes the height positive where y values grow upward, the reverse of the
  // legend, because this box is built up from its bottom edge.
  u.textHeight = static_cast<float>(-m.height / VY.pixPerUser);
  u.boxHeight = 1.5f * u.textHeight;
}

// The bounding box of the outline grown by a pixel, and its pixels saved
// when the object lies over the data.
void saveBackground(QPainter* p, GObject& o) {
  if (o.outlineX.empty()) return;
  const auto [minX, maxX] = std::minmax_element(o.outlineX.begin(), o.outlineX.end());
  const auto [minY, maxY] = std::minmax_element(o.outlineY.begin(), o.outlineY.end());
  o.savedX = *minX - 1;
  o.savedY = *minY - 1;
  // The span from min to max covers max - min + 1 pixels, and the margin adds one on either side:
  // columns 10 to 20 give savedX 9 and savedW 13.
  o.savedW = *maxX - *minX + 3;
  o.savedH = *maxY - *minY + 3;
  if (getGObjectProperty(o, GOPROP_ORDER) == 0) return;
  // Has to happen before the object is drawn, or the copy would contain the object itself. When
  // the painter's device is not a QImage, savedPixmap is left as it was.
  if (auto* image = dynamic_cast<QImage*>(p->device()))
    o.savedPixmap = image->copy(o.savedX, o.savedY, o.savedW, o.savedH);
}

}  // namespace

void computeGObjectOutline(QPainter* p, GObject& o, const GObjectScene& scene) {
  // Without a painter, or when printing, the outline and saved rectangle of the last screen
  // drawing stay in place.
  if (!p || scene.printing) return;
  const ObjectWindow w = objectWindowOf(o, scene);
  p->save();
  p->setClipping(false);
  switch (o.type) {
    case GO_ANNOTATION: {
      OutlineBuilder out(o);
      annotationOutline(p, out, std::get<GOAnnotation>(o.body), w);
      break;
    }
    case GO_SYMBOL: {
      const GOSymbol& s = std::get<GOSymbol>(o.body);
      float x = s.x, y = s.y;
      placeObjectPoint(w, x, y);
      OutlineBuilder out(o);
      // At least two pixels to each side, so a tiny symbol keeps a box that can be hit: 40 pixels
      // per page unit and size 0.5 give 1.5, cut to 1, then raised to 2.
      out.box(VX.pixel(x), VY.pixel(y), std::max(symbolHalfSide(s.symbolSize), 2));
      break;
    }
    case GO_LINE:
    case GO_POLYLINE:
    case GO_POLYGON:
    case GO_PATH13: {
      OutlineBuilder out(o);
      pathOutline(out, o, w);
      break;
    }
    case GO_SYMBOLSET: {
      OutlineBuilder out(o);
      symbolSetOutline(out, std::get<GOSymbolSet>(o.body), w);
      break;
    }
    case GO_LEGENDSET: {
      GOLegendSet& l = std::get<GOLegendSet>(o.body);
      if (!legendLayout(p, l)) break;
      // The position is held in page units from the window's origin and converted here, so the
      // legend keeps its place when the axis range changes. With userPerPage 2 and umin 10, posX 3
      // becomes 16.
      const float left = VX.userPerPage * l.posX + VX.umin, top = VY.userPerPage * l.posY + VY.umin;
      OutlineBuilder out(o);
      out.userBox(left, top, left + l.boxWidth, top + l.boxHeight);
      break;
    }
    case GO_UNITARROW: {
      GOUnitArrow& u = std::get<GOUnitArrow>(o.body);
      unitArrowLayout(p, u);
      const float left = VX.userPerPage * u.posX + VX.umin, bottom = VY.userPerPage * u.posY + VY.umin;
      OutlineBuilder out(o);
      out.userBox(left, bottom + u.boxHeight, left + u.boxWidth, bottom);
      break;
    }
    default: break;
  }
  p->restore();
  saveBackground(p, o);
}

// Changes only the stored coordinates. Outline and saved pixels still belong to the old place, so
// the old picture can be erased before the object is rendered again. Returns 0 for types it does
// not move.
int moveGObject(GObject& o, int dx, int dy, const GObjectScene& scene) {
  setWindowCoordinates(scene.model, scene.viewMode, getGObjectProperty(o, GOPROP_COORDS));
  const ObjectWindow w = objectWindowOf(o, scene);
  const float du = static_cast<float>(dx) / VX.pixPerUser, dv = static_cast<float>(dy) / VY.pixPerUser;
  const auto shift = [&](float& x, float& y) {
    if (!w.isMap) {
      x += du;
      y += dv;
      return;
    }
    // On a map the shift is made in projected coordinates, where a pixel step has a fixed size,
    // and is then converted back to longitude and latitude.
    placeObjectPoint(w, x, y);
    x += du;
    y += dv;
    bromlet::UnProject(&x, &y);
    // Brings western longitudes into the 0 to 360 range, so -10 is stored as 350.
    if (x < 0.0f) x += 360.0f;
  };
  const auto shiftAll = [&](std::vector<float>& x, std::vector<float>& y) {
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) shift(x[i], y[i]);
  };
  switch (o.type) {
    case GO_ANNOTATION: shift(std::get<GOAnnotation>(o.body).x, std::get<GOAnnotation>(o.body).y); return 1;
    case GO_SYMBOL: shift(std::get<GOSymbol>(o.body).x, std::get<GOSymbol>(o.body).y); return 1;
    case GO_LINE:
    case GO_POLYLINE:
    case GO_POLYGON: shiftAll(std::get<GOPath>(o.body).x, std::get<GOPath>(o.body).y); return 1;
    case GO_SYMBOLSET: shiftAll(std::get<GOSymbolSet>(o.body).x, std::get<GOSymbolSet>(o.body).y); return 1;
    case GO_LEGENDSET:
    case GO_UNITARROW: {
      const float mx = static_cast<float>(dx) / VX.pixPerPage, my = static_cast<float>(dy) / VY.pixPerPage;
      std::visit(
          [&](auto& b) {
            if constexpr (requires { b.posX; }) {
              b.posX += mx;
              // Page positions grow upward while pixel rows grow downward, hence the subtraction.
              b.posY -= my;
            }
          },
          o.body);
      return 1;
    }
    default: return 0;
  }
}

GObjectHit gobjectAt(int x, int y) {
  GObjectHit hit;
  const GObjectTable& table = gobjectTable();
  // The search goes on after a match, so the last matching object and part win; within a window
  // and drawing order these are the ones drawn on top.
  for (int i = 0; i < table.count(); ++i) {
    const GObject& o = table.at(i);
    for (size_t k = 0; k < o.partStart.size() && k < o.partSize.size(); ++k) {
      const size_t start = static_cast<size_t>(o.partStart[k]), size = static_cast<size_t>(o.partSize[k]);
      // Fewer than three points enclose nothing, and a part reaching past the stored points must
      // not be read.
      if (size < 3 || start + size > o.outlineX.size()) continue;
      if (bromlet::MyPtInPolygonI(o.outlineX.data() + start, o.outlineY.data() + start, static_cast<int>(size), x, y))
        hit = {i, static_cast<int>(k)};
    }
  }
  return hit;
}

float fitLegendTextSize(QPainter* p, const GOLegendSet& l) {
  double widest = 0;
  for (int k = 0; k < std::min(l.entryCount, kLegendEntries); ++k)
    widest = std::max(widest, measure(p, l.entries[static_cast<size_t>(k)]->Text, static_cast<float>(l.TextSize)).width);
  const double pixels = widest + measure(p, "M", static_cast<float>(l.TextSize)).width;
  // Treats text width as proportional to text size. If texts and margin take 20 user units at size
  // 10 and the box leaves 30 beside the key, the result is 15. A zero width or scale returns the
  // present size.
  const double user = VX.pixPerUser != 0.0f ? std::fabs(pixels / VX.pixPerUser) : 0.0;
  if (user == 0.0) return static_cast<float>(l.TextSize);
  return static_cast<float>((l.boxWidth - l.keyWidth) / user * l.TextSize);
}

}  // namespace qel
