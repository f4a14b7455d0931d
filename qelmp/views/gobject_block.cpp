/*
 * Writes the graphic objects of a table as a binary block and reads such a block back. The block
 * is a count, then for each object its type and a fixed-size body, followed for paths and symbol
 * sets by the x values and then the y values. One field list per body, run with Put or Get as the
 * access, gives both directions the same offsets. Reading empties the table, creates and fills the
 * objects in block order, and rebuilds the legend sets last, once the table is complete.
 */
#include "qelmp/views/gobject_block.h"

#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_outline.h"
#include "qelmp/views/window_geometry.h"

namespace qel {

using bromlet::ByteOrder;
using bromlet::RecordReader;
using bromlet::RecordWriter;

namespace {

// The window attributes sit at a per-body offset: parent, coordinate window
// and owner as int32, then iOrder and isFixed as int16.
template <typename Body, typename Access>
void common(Body& b, Access& a, int at) {
  // These fields take 16 bytes, so in a body that calls this with 24, the next free offset is 40.
  a.i32(at, b.iParentWin);
  a.i32(at + 4, b.iCoordsWin);
  a.i32(at + 8, b.owner);
  a.i16(at + 12, b.iOrder);
  a.i16(at + 14, b.isFixed);
}

// Takes its values by copy, so the shared field lists can run over const bodies.
struct Put {
  RecordWriter w;
  void i32(int off, int32_t v) { w.i32(off, v); }
  void i16(int off, int16_t v) { w.i16(off, v); }
  void f32(int off, float v) { w.f32(off, v); }
  void text(int off, const char* s, size_t n) { w.bytes(off, s, n); }
};

// Mirrors Put with the same member names, but takes references, so the same field list assigns
// into the body.
struct Get {
  RecordReader r;
  void i32(int off, int32_t& v) { v = r.i32(off); }
  void i16(int off, int16_t& v) { v = r.i16(off); }
  void f32(int off, float& v) { v = r.f32(off); }
  void text(int off, char* s, size_t n) {
    r.bytes(off, s, n);
    // Stored text may fill its array without a terminator, so the last character is given up to
    // end the string. This needs n to be at least 1.
    s[n - 1] = '\0';
  }
};

// Put takes const bodies; Get fills them. One field list per body serves both.
template <typename Body, typename Access>
void annotation(Body& b, Access& a) {
  a.i32(0, b.ptSize);
  a.i32(4, b.textAlign);
  a.i32(8, b.textColor);
  a.i32(12, b.bckgrdColor);
  a.i32(16, b.frameColor);
  a.i32(20, b.frameWidth);
  common(b, a, 24);
  a.i32(40, b.clip);
  a.f32(44, b.x);
  a.f32(48, b.y);
  a.f32(52, b.Orientation);
  // The text is stored at the full size of its array, so changing that array's size changes the
  // record layout and must go together with kAnnotationBodySize.
  a.text(56, b.Text, sizeof b.Text);
}

template <typename Body, typename Access>
void symbol(Body& b, Access& a) {
  a.i32(0, b.symbolNo);
  a.i32(4, b.FillColor);
  a.i32(8, b.BorderColor);
  a.i32(12, b.BorderWidth);
  common(b, a, 16);
  a.i32(32, b.clip);
  a.f32(36, b.x);
  a.f32(40, b.y);
  a.f32(44, b.symbolSize);
}

template <typename Body, typename Access>
void path(Body& b, Access& a) {
  a.i32(0, b.LineColor);
  a.i32(4, b.LineType);
  a.i32(8, b.LineWidth);
  a.i32(12, b.FillColor);
  // The point count is an int16 inside the body; the coordinates themselves follow after the body
  // and are handled by writePoints and readPoints.
  a.i16(16, b.nPts);
  a.i16(18, b.nStrokePts);
  common(b, a, 20);
  a.i32(36, b.clip);
  a.i32(40, b.doSmooth);
}

template <typename Body, typename Access>
void symbolSet(Body& b, Access& a) {
  a.i32(0, b.symbolNo);
  a.i32(4, b.LineColor);
  a.i32(8, b.LineType);
  a.i32(12, b.LineWidth);
  a.i32(16, b.FillColor);
  a.i32(20, b.BorderColor);
  a.i32(24, b.BorderWidth);
  a.i32(28, b.nPts);
  a.i32(32, b.addToLegends);
  common(b, a, 36);
  a.i32(52, b.clip);
  // Bytes 56 to 63 of the record are not covered by this list, so symbolSize must stay at 64.
  a.f32(64, b.symbolSize);
  a.text(68, b.Text, sizeof b.Text);
}

// Starts at offset 4 because the entry count at offset 0 is written separately by
// writeGObjectsBinary and not taken over on reading. Bytes 40 to 119, between the window
// attributes and clip, are likewise left to neither direction.
template <typename Body, typename Access>
void legendSet(Body& b, Access& a) {
  a.i32(4, b.TextSize);
  a.i32(8, b.TextColor);
  a.i32(12, b.BackgroundColor);
  a.i32(16, b.BorderColor);
  a.i32(20, b.BorderWidth);
  common(b, a, 24);
  a.i32(120, b.clip);
  a.f32(124, b.posX);
  a.f32(128, b.posY);
  a.f32(132, b.boxWidth);
  a.f32(136, b.boxHeight);
  a.f32(140, b.rowHeight);
  a.f32(144, b.keyWidth);
}

template <typename Body, typename Access>
void unitArrow(Body& b, Access& a) {
  a.i32(0, b.TextSize);
  a.i32(4, b.TextColor);
  a.i32(8, b.arrowColor);
  a.i32(12, b.BackgroundColor);
  a.i32(16, b.BorderColor);
  a.i32(20, b.BorderWidth);
  common(b, a, 24);
  // The text must end before clip at 124, which leaves it at most 84 bytes.
  a.text(40, b.Text, sizeof b.Text);
  a.i32(124, b.clip);
  a.f32(128, b.posX);
  a.f32(132, b.posY);
  a.f32(136, b.boxWidth);
  a.f32(140, b.boxHeight);
  a.f32(144, b.textHeight);
  a.f32(148, b.arrowColumn);
  a.f32(152, b.arrowLength);
}

// Reserves the whole record in the sink and fills it in place at fixed offsets. The caller's size
// must therefore cover the highest offset its field list uses.
template <typename Body, typename Fields>
void writeBody(ByteSink& out, const Body& body, int size, Fields fields) {
  Put put{RecordWriter(out.reserve(size), size, out.order())};
  fields(body, put);
}

// When the source cannot supply the whole record, body is left untouched and false is returned.
template <typename Body, typename Fields>
bool readBody(ByteSource& in, Body& body, int size, Fields fields) {
  const unsigned char* p = in.take(size);
  if (!p) return false;
  Get get{RecordReader(p, size, in.order())};
  fields(body, get);
  return true;
}

void writePoints(ByteSink& out, const std::vector<float>& x, const std::vector<float>& y) {
  for (float v : x) out.f32(v);
  for (float v : y) out.f32(v);
}

// A point takes 8 bytes, one float for x and one for y, so 80 remaining bytes allow at most 10
// points. Dividing the remaining bytes, rather than multiplying n, keeps the test free of
// overflow.
bool readPoints(ByteSource& in, std::vector<float>& x, std::vector<float>& y, int n) {
  // A count larger than the bytes left is refused before anything is allocated.
  if (n < 0 || static_cast<size_t>(n) > in.remaining() / 8) return false;
  x.resize(n);
  y.resize(n);
  for (float& v : x) in.f32(v);
  for (float& v : y) in.f32(v);
  return in.ok();
}

// Brings longitudes from -180 to 180 into the stored form of 0 to 360, so -30 becomes 330. One
// turn is added at most, and values from 0 upward stay as they are.
void shiftLongitude(float& lon) {
  if (lon < 0.0f) lon += 360.0f;
}

}  // namespace

// Produces the bare body without the type number in front; out must have room for
// kAnnotationBodySize bytes.
void encodeAnnotationBody(const GOAnnotation& a, unsigned char* out, ByteOrder order) {
  Put put{RecordWriter(out, kAnnotationBodySize, order)};
  annotation(a, put);
}

// Returns the position as stored; the longitude shift is applied in readGObjectsBinary only.
GOAnnotation decodeAnnotationBody(const unsigned char* in, ByteOrder order) {
  GOAnnotation a;
  Get get{RecordReader(in, kAnnotationBodySize, order)};
  annotation(a, get);
  return a;
}

int writeGObjectsBinary(ByteSink& out, const GObjectTable& table, int skipAuto) {
  // The count stands ahead of the objects, so they are counted in a pass of their own. Both loops
  // must use the same skip condition, or the reader would expect more or fewer objects than
  // follow.
  int count = 0;
  for (int i = 0; i < table.count(); ++i)
    if (!skipAuto || !getGObjectProperty(table.at(i), GOPROP_AUTO)) ++count;
  out.i32(count);
  for (int i = 0; i < table.count(); ++i) {
    const GObject& o = table.at(i);
    if (skipAuto && getGObjectProperty(o, GOPROP_AUTO)) continue;
    out.i32(o.type);
    switch (o.type) {
      case GO_ANNOTATION:
        writeBody(out, std::get<GOAnnotation>(o.body), kAnnotationBodySize,
                  [](auto& b, auto& a) { annotation(b, a); });
        break;
      case GO_SYMBOL:
        writeBody(out, std::get<GOSymbol>(o.body), kSymbolBodySize, [](auto& b, auto& a) { symbol(b, a); });
        break;
      case GO_LINE:
      case GO_POLYLINE:
      case GO_POLYGON: {
        const auto& p = std::get<GOPath>(o.body);
        writeBody(out, p, kPathBodySize, [](auto& b, auto& a) { path(b, a); });
        // The reader takes the number of points from nPts in the body, so x and y must both hold
        // exactly that many values, or everything after this object would be read from the wrong
        // place.
        writePoints(out, p.x, p.y);
        break;
      }
      case GO_SYMBOLSET: {
        const auto& s = std::get<GOSymbolSet>(o.body);
        writeBody(out, s, kSymbolSetBodySize, [](auto& b, auto& a) { symbolSet(b, a); });
        writePoints(out, s.x, s.y);
        break;
      }
      case GO_LEGENDSET: {
        const auto& l = std::get<GOLegendSet>(o.body);
        unsigned char* p = out.reserve(kLegendSetBodySize);
        Put put{RecordWriter(p, kLegendSetBodySize, out.order())};
        // The entries themselves are not written, only their number.
        put.i32(0, l.entryCount);
        legendSet(l, put);
        break;
      }
      case GO_UNITARROW:
        writeBody(out, std::get<GOUnitArrow>(o.body), kUnitArrowBodySize,
                  [](auto& b, auto& a) { unitArrow(b, a); });
        break;
      default:
        break;
    }
  }
  return 0;
}

namespace {

// The table of the screen loses its objects with their backgrounds put back.
void emptyTable(GObjectTable& table) {
  GObjectScreen* screen = gobjectScreen();
  // Tables are told apart by address: only the screen's own table needs the painter, while another
  // table, or one without a screen, is simply cleared.
  if (screen && &table == &gobjectTable())
    deleteAllGObjects(screen->objectPainter(), 1);
  else
    table.removeAll();
}

// An object read into the screen's table is outlined at once, so that it
// can be hit before it is drawn again.
void outlineReadObject(const GObjectTable& table, GObject* o) {
  GObjectScreen* screen = gobjectScreen();
  if (!screen || &table != &gobjectTable()) return;
  // Selecting the object's window and computing the outline can change the global axis systems, so
  // the caller's are kept and put back. The object must already have its final body when this is
  // called.
  const bromlet::AxisSystem vx = VX, vy = VY;
  const GObjectScene scene = screen->objectScene();
  selectGObjectWindow(*o, scene);
  computeGObjectOutline(screen->objectPainter(), *o, scene);
  VX = vx;
  VY = vy;
}

}  // namespace

// Returns 1 when the block ends early, a count is out of range or an object cannot be created. The
// table's former content is gone by then, the objects read so far stay in it, and the legend sets
// are not rebuilt.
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
        if (!readBody(in, a, kAnnotationBodySize, [](auto& b, auto& g) { annotation(b, g); })) return 1;
        GObject* o = table.create(GO_ANNOTATION, -1, -1, -1, 0, 0, 0, none);
        if (!o) return 1;
        // With coordinate window 0, the map, x is a longitude and has to be brought into 0 to 360;
        // in other windows x is a plain data value and is left alone.
        if (a.iCoordsWin == 0) shiftLongitude(a.x);
        // Replaces the whole body that create set up, so the parent window, order and fixed flag
        // come from the record and not from the arguments above.
        o->body = a;
        outlineReadObject(table, o);
        break;
      }
      case GO_SYMBOL: {
        GOSymbol s;
        if (!readBody(in, s, kSymbolBodySize, [](auto& b, auto& g) { symbol(b, g); })) return 1;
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
        if (!readBody(in, p, kPathBodySize, [](auto& b, auto& g) { path(b, g); })) return 1;
        if (p.nPts < 0) return 1;
        GObject* o = table.create(type, 0, p.iParentWin, p.iParentWin, p.iOrder, p.isFixed, p.nPts, none);
        if (!o) return 1;
        // For blocks before version 28 the value read for nStrokePts is discarded and the full
        // point count taken.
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
        if (!readBody(in, s, kSymbolSetBodySize, [](auto& b, auto& g) { symbolSet(b, g); })) return 1;
        if (version < 28) s.isFixed = 1;
        // Here the count is a 32-bit field, so it is held to the 16-bit range that a path's count
        // has by its type.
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
        if (!readBody(in, l, kLegendSetBodySize, [](auto& b, auto& g) { legendSet(b, g); })) return 1;
        GObject* o = table.create(GO_LEGENDSET, 0, l.iParentWin, l.iParentWin, l.iOrder, l.isFixed, 1, none);
        if (!o) return 1;
        // Only the number of entries was stored, so the set starts empty, and rebuildLegendSets
        // runs over the complete table at the end.
        l.entryCount = 0;
        if (version < 30 && l.iParentWin >= 0 && l.iParentWin <= kMaxWindows) {
          // Older files kept the position in user units of the window.
          const WindowParams w = getWindowParams(model, mode, l.iParentWin, false);
          // Converts to cm from the window's edge: with a range of 0 to 100 over 20 cm, a position
          // of 25 becomes 5. The model must therefore already hold the window's ranges and
          // lengths. An empty range would divide by zero, so the position then stays as read.
          if (w.xMax != w.xMin) l.posX = (l.posX - w.xMin) / (w.xMax - w.xMin) * w.xLength;
          if (w.yMax != w.yMin) l.posY = (l.posY - w.yMin) / (w.yMax - w.yMin) * w.yLength;
        }
        o->body = l;
        outlineReadObject(table, o);
        break;
      }
      case GO_UNITARROW: {
        GOUnitArrow u;
        if (!readBody(in, u, kUnitArrowBodySize, [](auto& b, auto& g) { unitArrow(b, g); })) return 1;
        GObject* o = table.create(GO_UNITARROW, 0, u.iParentWin, u.iParentWin, u.iOrder, u.isFixed, 1, none);
        if (!o) return 1;
        o->body = u;
        outlineReadObject(table, o);
        break;
      }
      // Nothing but the type is consumed, matching the writer, which stores no body for a type it
      // does not know.
      default:
        break;
    }
  }
  table.rebuildLegendSets();
  return 0;
}

}  // namespace qel
