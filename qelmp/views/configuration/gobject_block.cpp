/*
 * Stores the table of graphics objects as an int32 count, then for each object its int32 type and
 * a fixed-size body, with coordinates behind paths and symbol sets. One field list per body drives
 * both encoding and decoding, so the stored order is laid down in a single place. Reading empties
 * the table, creates each object, puts the decoded body into it and outlines it if the table is
 * the screen's; legend entries are not restored but rebuilt at the end. Objects carry no length,
 * so an error in one body shifts the ones behind it.
 */
#include "qelmp/views/configuration/gobject_block.h"

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "bromlet/record_fields.h"
#include "qelmp/views/model/gobject_table_screen.h"
#include "qelmp/views/geometry/window_geometry.h"

namespace qel {

using bromlet::ByteOrder;

namespace {

// The window attributes every body holds: parent, coordinate window and
// owner as int32, then iOrder and isFixed as int16.
constexpr auto windowFields = [](auto& b, auto& v) {
  // 16 bytes in this order. All six bodies include the list in the middle of their own fields, so
  // a change here moves fields in each of them.
  v(b.iParentWin);
  v(b.iCoordsWin);
  v(b.owner);
  v(b.iOrder);
  v(b.isFixed);
};

// The stored bodies, field after field.
constexpr auto annotationFields = [](auto& b, auto& v) {
  v(b.ptSize);
  v(b.textAlign);
  v(b.textColor);
  v(b.bckgrdColor);
  v(b.frameColor);
  v(b.frameWidth);
  windowFields(b, v);
  v(b.clip);
  v(b.x);
  v(b.y);
  v(b.Orientation);
  v.text(b.Text);
};

constexpr auto symbolFields = [](auto& b, auto& v) {
  v(b.symbolNo);
  v(b.FillColor);
  v(b.BorderColor);
  v(b.BorderWidth);
  windowFields(b, v);
  v(b.clip);
  v(b.x);
  v(b.y);
  v(b.symbolSize);
};

// Two words of memory references follow, meaningless in a file.
constexpr auto pathFields = [](auto& b, auto& v) {
  v(b.LineColor);
  v(b.LineType);
  v(b.LineWidth);
  v(b.FillColor);
  // The number of points behind the body; readPoints relies on it, as the coordinates have no
  // count of their own.
  v(b.nPts);
  v(b.nStrokePts);
  windowFields(b, v);
  v(b.clip);
  v(b.doSmooth);
  v.pad(8);
};

constexpr auto symbolSetFields = [](auto& b, auto& v) {
  v(b.symbolNo);
  v(b.LineColor);
  v(b.LineType);
  v(b.LineWidth);
  v(b.FillColor);
  v(b.BorderColor);
  v(b.BorderWidth);
  v(b.nPts);
  v(b.addToLegends);
  windowFields(b, v);
  v(b.clip);
  v.pad(8);  // two memory references
  v(b.symbolSize);
  v.text(b.Text);
};

// The entry count is written but not believed on reading; the 20 entry
// references are memory addresses.
constexpr auto legendSetFields = [](auto& b, auto& v) {
  v(b.entryCount);
  v(b.TextSize);
  v(b.TextColor);
  v(b.BackgroundColor);
  v(b.BorderColor);
  v(b.BorderWidth);
  windowFields(b, v);
  v.pad(4 * kLegendEntries);
  v(b.clip);
  v(b.posX);
  v(b.posY);
  v(b.boxWidth);
  v(b.boxHeight);
  v(b.rowHeight);
  v(b.keyWidth);
};

constexpr auto unitArrowFields = [](auto& b, auto& v) {
  v(b.TextSize);
  v(b.TextColor);
  v(b.arrowColor);
  v(b.BackgroundColor);
  v(b.BorderColor);
  v(b.BorderWidth);
  windowFields(b, v);
  v.text(b.Text);
  v.pad(4);  // reserved
  v(b.clip);
  v(b.posX);
  v(b.posY);
  v(b.boxWidth);
  v(b.boxHeight);
  v(b.textHeight);
  v(b.arrowColumn);
  v(b.arrowLength);
};

using bromlet::storedSize;
// A member whose type changes the stored size stops the build here. Swapping two fields of equal
// size is not noticed, although it makes existing files decode wrongly.
static_assert(storedSize<GOAnnotation>(annotationFields) == kAnnotationBodySize);
static_assert(storedSize<GOSymbol>(symbolFields) == kSymbolBodySize);
static_assert(storedSize<GOPath>(pathFields) == kPathBodySize);
static_assert(storedSize<GOSymbolSet>(symbolSetFields) == kSymbolSetBodySize);
static_assert(storedSize<GOLegendSet>(legendSetFields) == kLegendSetBodySize);
static_assert(storedSize<GOUnitArrow>(unitArrowFields) == kUnitArrowBodySize);

template <typename Body, typename Fields>
void writeBody(ByteSink& out, const Body& body, int size, const Fields& fields) {
  bromlet::encodeFields(fields, body, out.reserve(size), size, out.order());
}

// False when too few bytes are left; the body then keeps its previous values.
template <typename Body, typename Fields>
bool readBody(ByteSource& in, Body& body, int size, const Fields& fields) {
  const unsigned char* p = in.take(size);
  if (!p) return false;
  bromlet::decodeFields(fields, p, size, in.order(), body);
  return true;
}

// All x values come first, then all y values, not pairs. No count is written, so nPts in the body
// must equal the length of both vectors.
void writePoints(ByteSink& out, const std::vector<float>& x, const std::vector<float>& y) {
  for (float v : x) out.f32(v);
  for (float v : y) out.f32(v);
}

bool readPoints(ByteSource& in, std::vector<float>& x, std::vector<float>& y, int n) {
  // A count larger than the bytes left is refused before anything is allocated.
  if (n < 0 || static_cast<size_t>(n) > in.remaining() / 8) return false;
  // A point takes 8 bytes, so 100 remaining bytes allow at most 12 points; a body claiming 13 has
  // been turned away above.
  x.resize(n);
  y.resize(n);
  for (float& v : x) in.f32(v);
  for (float& v : y) in.f32(v);
  return in.ok();
}

// Brings western longitudes into the 0 to 360 range: -30 becomes 330, while 0 and above stay.
// Readers apply it only to objects whose coordinate window is 0.
void shiftLongitude(float& lon) {
  if (lon < 0.0f) lon += 360.0f;
}

}  // namespace

void encodeAnnotationBody(const GOAnnotation& a, unsigned char* out, ByteOrder order) {
  bromlet::encodeFields(annotationFields, a, out, kAnnotationBodySize, order);
}

GOAnnotation decodeAnnotationBody(const unsigned char* in, ByteOrder order) {
  return bromlet::decodeRecord<GOAnnotation>(annotationFields, in, kAnnotationBodySize, order);
}

int writeGObjectsBinary(ByteSink& out, const GObjectTable& table, int skipAuto) {
  // The count precedes the objects, so they are counted in a first pass. The skip condition has to
  // be the same in both loops, or the reader would expect a wrong number of objects.
  int count = 0;
  for (int i = 0; i < table.count(); ++i)
    if (!skipAuto || !getGObjectProperty(table.at(i), GOPROP_AUTO)) ++count;
  out.i32(count);
  for (int i = 0; i < table.count(); ++i) {
    const GObject& o = table.at(i);
    if (skipAuto && getGObjectProperty(o, GOPROP_AUTO)) continue;
    out.i32(o.type);
    // The type must agree with the alternative held in the body, since std::get throws otherwise.
    switch (o.type) {
      case GO_ANNOTATION:
        writeBody(out, std::get<GOAnnotation>(o.body), kAnnotationBodySize, annotationFields);
        break;
      case GO_SYMBOL:
        writeBody(out, std::get<GOSymbol>(o.body), kSymbolBodySize, symbolFields);
        break;
      case GO_LINE:
      case GO_POLYLINE:
      case GO_POLYGON: {
        const auto& p = std::get<GOPath>(o.body);
        writeBody(out, p, kPathBodySize, pathFields);
        writePoints(out, p.x, p.y);
        break;
      }
      case GO_SYMBOLSET: {
        const auto& s = std::get<GOSymbolSet>(o.body);
        writeBody(out, s, kSymbolSetBodySize, symbolSetFields);
        writePoints(out, s.x, s.y);
        break;
      }
      case GO_LEGENDSET:
        writeBody(out, std::get<GOLegendSet>(o.body), kLegendSetBodySize, legendSetFields);
        break;
      case GO_UNITARROW:
        writeBody(out, std::get<GOUnitArrow>(o.body), kUnitArrowBodySize, unitArrowFields);
        break;
      default:
        // Other types are written without a body, and the reader likewise takes nothing behind
        // them, so both stay in step.
        break;
    }
  }
  return 0;
}

namespace {

// The table of the screen loses its objects with their backgrounds put back.
void emptyTable(GObjectTable& table) {
  // Compared by address: the screen belongs to the global table, and any other table is emptied
  // without drawing.
  GObjectTableScreen* screen = gobjectScreen();
  if (screen && &table == &gobjectTable())
    screen->eraseAllObjects();
  else
    table.removeAll();
}

// An object read into the screen's table is outlined at once, so that it
// can be hit before it is drawn again.
void outlineReadObject(const GObjectTable& table, GObject* o) {
  GObjectTableScreen* screen = gobjectScreen();
  if (screen && &table == &gobjectTable()) screen->outlineReadObject(*o);
}

}  // namespace

// Returns 1 as soon as something is cut short or out of range; objects read up to then stay in the
// table.
int readGObjectsBinary(ByteSource& in, int version, GObjectTable& table, const ViewModel& model, int mode) {
  emptyTable(table);
  int32_t count = 0;
  if (!in.i32(count)) return 0;  // a block that ends before its count is an empty table
  const GObjectReference none;
  for (int32_t i = 0; i < count; ++i) {
    int32_t type = 0;
    if (!in.i32(type)) return 1;
    switch (type) {
      case GO_ANNOTATION: {
        GOAnnotation a;
        if (!readBody(in, a, kAnnotationBodySize, annotationFields)) return 1;
        // Annotations are created with placeholder windows, as the body assigned below brings the
        // real ones. The other types pass their windows to create.
        GObject* o = table.create(GO_ANNOTATION, -1, -1, -1, 0, 0, 0, none);
        if (!o) return 1;
        if (a.iCoordsWin == 0) shiftLongitude(a.x);
        o->body = a;
        outlineReadObject(table, o);
        break;
      }
      case GO_SYMBOL: {
        GOSymbol s;
        if (!readBody(in, s, kSymbolBodySize, symbolFields)) return 1;
        GObject* o = table.create(GO_SYMBOL, 0, s.iParentWin, s.iParentWin, s.iOrder, s.isFixed, 1, none);
        if (!o) return 1;
        if (s.iCoordsWin == 0) shiftLongitude(s.x);
        o->body = s;
        outlineReadObject(table, o);
        break;
      }
      case GO_LINE:
      case GO_POLYLINE:
      case GO_POLYGON: {
        GOPath p;
        if (!readBody(in, p, kPathBodySize, pathFields)) return 1;
        if (p.nPts < 0) return 1;
        GObject* o = table.create(type, 0, p.iParentWin, p.iParentWin, p.iOrder, p.isFixed, p.nPts, none);
        if (!o) return 1;
        // For formats before 28 the stored stroke count is not used; it is taken to be the full
        // number of points.
        if (version < 28) p.nStrokePts = p.nPts;
        if (!readPoints(in, p.x, p.y, p.nPts)) return 1;
        if (p.iCoordsWin == 0)
          for (float& x : p.x) shiftLongitude(x);
        o->body = std::move(p);
        outlineReadObject(table, o);
        break;
      }
      case GO_SYMBOLSET: {
        GOSymbolSet s;
        if (!readBody(in, s, kSymbolSetBodySize, symbolSetFields)) return 1;
        // Has to happen before create, which receives the value.
        if (version < 28) s.isFixed = 1;
        if (s.nPts < 0 || s.nPts > INT16_MAX) return 1;
        GObject* o = table.create(GO_SYMBOLSET, 0, s.iParentWin, s.iParentWin, s.iOrder, s.isFixed, s.nPts, none);
        if (!o) return 1;
        if (!readPoints(in, s.x, s.y, s.nPts)) return 1;
        if (s.iCoordsWin == 0)
          for (float& x : s.x) shiftLongitude(x);
        o->body = std::move(s);
        outlineReadObject(table, o);
        break;
      }
      case GO_LEGENDSET: {
        GOLegendSet l;
        if (!readBody(in, l, kLegendSetBodySize, legendSetFields)) return 1;
        GObject* o = table.create(GO_LEGENDSET, 0, l.iParentWin, l.iParentWin, l.iOrder, l.isFixed, 1, none);
        if (!o) return 1;
        // The references were skipped as padding, so the stored number would count entries that do
        // not exist; rebuildLegendSets runs later.
        l.entryCount = 0;
        if (version < 30 && l.iParentWin >= 0 && l.iParentWin <= kMaxWindows) {
          // Older files kept the position in user units of the window.
          const WindowParams w = getWindowParams(model, mode, l.iParentWin, false);
          // With limits 10 to 30 and a length of 8, a position of 15 becomes (15 - 10) / 20 * 8 =
          // 2. Equal limits are left out to avoid a division by zero. The geometry comes from the
          // model, so its windows must be loaded already.
          if (w.xMax != w.xMin) l.posX = (l.posX - w.xMin) / (w.xMax - w.xMin) * w.xLength;
          if (w.yMax != w.yMin) l.posY = (l.posY - w.yMin) / (w.yMax - w.yMin) * w.yLength;
        }
        o->body = l;
        outlineReadObject(table, o);
        break;
      }
      case GO_UNITARROW: {
        GOUnitArrow u;
        if (!readBody(in, u, kUnitArrowBodySize, unitArrowFields)) return 1;
        GObject* o = table.create(GO_UNITARROW, 0, u.iParentWin, u.iParentWin, u.iOrder, u.isFixed, 1, none);
        if (!o) return 1;
        o->body = u;
        outlineReadObject(table, o);
        break;
      }
      default:
        break;
    }
  }
  // Runs once after the last object, so that the order of legends and other objects in the file
  // does not matter.
  table.rebuildLegendSets();
  return 0;
}

}  // namespace qel
