/*
 * Keeps graphics objects in one ordered table, where an object's type code must match the variant
 * alternative in its body, because std::get picks the body by type and throws on a mismatch.
 * Creating an object fills in its body, default sizes and hit-test outline before it is appended.
 * Legend sets hold raw pointers into symbol set bodies; these survive growth of the table because
 * the objects live on the heap behind unique_ptr. Removing a symbol set rebuilds the legends,
 * while creating one or changing its parent window leaves that to the caller.
 */
#include "qelmp/views/model/gobjects.h"

#include <utility>

#include "bromlet/drawing_state.h"
#include "bromlet/rounding.h"

namespace qel {

namespace {

// Every body carries the window, order and clip attributes at its own place.
template <typename F>
auto withCommon(GObject& o, F&& f) {
  // std::visit needs the same result type for every alternative, so f must not return a type that
  // varies with the body.
  return std::visit([&](auto& b) { return f(b); }, o.body);
}

int isKnownType(int type) {
  switch (type) {
    case GO_ANNOTATION:
    case GO_SYMBOL:
    case GO_LINE:
    case GO_POLYLINE:
    case GO_POLYGON:
    case GO_PATH13:
    case GO_SYMBOLSET:
    case GO_LEGENDSET:
    case GO_UNITARROW:
      return 1;
    default:
      return 0;
  }
}

// Outline shapes fixed at creation.
void shapeOutline(GObject& o, int n) {
  // A symbol set of 3 points gets 3 parts starting at 0, 5 and 10, with 15 outline points; a line
  // of 4 points gets one part of 9.
  int parts = 1, points = 5;
  if (isPathType(o.type)) {
    points = 2 * n + 1;
  } else if (o.type == GO_SYMBOLSET) {
    parts = n;
    points = 5 * n;
  }
  o.partStart.assign(parts, 0);
  o.partSize.assign(parts, 5);
  // A polygon uses n of the 2n + 1 points reserved: 4 of 9 for n = 4.
  if (isPathType(o.type)) o.partSize[0] = o.type == GO_POLYGON ? n : 2 * n + 1;
  for (int i = 0; i < parts; ++i) o.partStart[i] = 5 * i;
  o.outlineX.assign(points, 0);
  o.outlineY.assign(points, 0);
}

// The most recent object of a type, whose look a new one takes over. The
// program's own axis titles do not count: a user's annotation would
// otherwise come out turned like the y title.
template <typename Body>
const Body* lastBody(const std::vector<std::unique_ptr<GObject>>& objects, int type) {
  // Searched from the newest end; Body must be the alternative that belongs to type, or std::get
  // throws.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it)
    if ((*it)->type == type && !isAutomaticGObject(**it)) return &std::get<Body>((*it)->body);
  return nullptr;
}

GObjectReference pageReference(int, int) { return kPageReference; }

}  // namespace

int isPathType(int type) { return type >= GO_LINE && type <= GO_PATH13 ? 1 : 0; }

int isAutomaticGObject(const GObject& o) {
  if (o.type == GO_UNITARROW) return 1;
  if (o.type != GO_ANNOTATION) return 0;
  const int owner = std::get<GOAnnotation>(o.body).owner;
  return owner >= 0 && owner <= 2 ? 1 : 0;
}

int isAutomaticGObjectOf(const GObject& o, int window) {
  return isAutomaticGObject(o) && (window == -1 || getGObjectProperty(o, GOPROP_PARENT) == window) ? 1 : 0;
}

// referenceOf_ starts with the page so that create can call it unchecked; calling an empty
// std::function would throw.
GObjectTable::GObjectTable() : referenceOf_(pageReference) {}

void GObjectTable::setReferenceOf(GObjectReferenceOf referenceOf) {
  referenceOf_ = referenceOf ? std::move(referenceOf) : GObjectReferenceOf(pageReference);
}

GObject* GObjectTable::create(int type, int owner, int parentWin, int coordsWin, int16_t iOrder, int16_t isFixed,
                              int n) {
  return create(type, owner, parentWin, coordsWin, iOrder, isFixed, n, referenceOf_(parentWin, coordsWin));
}

GObject* GObjectTable::create(int type, int owner, int parentWin, int coordsWin, int16_t iOrder, int16_t isFixed,
                              int n, const GObjectReference& ref) {
  if (count() >= kGObjectCapacity || !isKnownType(type)) return nullptr;
  // GOPath keeps its point count in an int16_t, hence the upper limit.
  if ((isPathType(type) || type == GO_SYMBOLSET) && (n < 0 || n > INT16_MAX)) return nullptr;
  float size = 14.0f, height = 21.0f;
  if (coordsWin >= 0) {
    size = bromlet::DfltFontSize(ref.xLength, ref.yLength);
    height = ref.yLength;
  }
  auto o = std::make_unique<GObject>();
  o->type = type;
  const auto setCommon = [&](auto& b) {
    b.iParentWin = parentWin;
    b.iCoordsWin = coordsWin;
    b.owner = owner;
    b.iOrder = iOrder;
    b.isFixed = isFixed;
  };
  switch (type) {
    case GO_ANNOTATION: {
      const GOAnnotation* last = lastBody<GOAnnotation>(objects_, type);
      // The copy also takes over position and Orientation; setCommon must follow it, or the new
      // object would keep the old one's windows and order.
      GOAnnotation a = last ? *last : GOAnnotation{};
      setCommon(a);
      a.clip = 0;
      a.Text[0] = '\0';
      o->body = a;
      break;
    }
    case GO_SYMBOL: {
      GOSymbol s;
      setCommon(s);
      s.symbolSize = static_cast<float>(bromlet::roundf(size * 0.25f, 1));
      o->body = s;
      break;
    }
    case GO_SYMBOLSET: {
      GOSymbolSet s;
      setCommon(s);
      s.symbolSize = static_cast<float>(bromlet::roundf(size * 0.25f, 1));
      s.nPts = n;
      s.x.assign(n, 0.0f);
      s.y.assign(n, 0.0f);
      o->body = s;
      break;
    }
    case GO_LEGENDSET: {
      GOLegendSet l;
      setCommon(l);
      l.TextSize = static_cast<int32_t>(size);
      // posY counts from the lower edge, so the full height puts it at the viewport's top.
      l.posY = height;
      o->body = l;
      break;
    }
    case GO_UNITARROW: {
      GOUnitArrow u;
      setCommon(u);
      u.TextSize = static_cast<int32_t>(size);
      o->body = u;
      break;
    }
    default: {  // the path family
      const GOPath* last = lastBody<GOPath>(objects_, type);
      GOPath p;
      if (last) {
        p = *last;
      } else if (type == GO_POLYGON) {
        p.FillColor = 15;
      }
      setCommon(p);
      // Replaces the points copied from the last path with n zeros.
      p.x.assign(n, 0.0f);
      p.y.assign(n, 0.0f);
      p.nPts = static_cast<int16_t>(n);
      if (!last) p.nStrokePts = static_cast<int16_t>(n);
      p.clip = 0;
      p.doSmooth = 0;
      o->body = std::move(p);
      break;
    }
  }
  shapeOutline(*o, n);
  objects_.push_back(std::move(o));
  return objects_.back().get();
}

int GObjectTable::remove(int index) {
  if (index < 0 || index >= count()) return 0;
  const bool symbolSet = objects_[index]->type == GO_SYMBOLSET;
  objects_.erase(objects_.begin() + index);
  // Legend entries may still point to the destroyed set. The rebuild can also append legend sets,
  // so count() need not drop by one.
  if (symbolSet) rebuildLegendSets();
  return 1;
}

int GObjectTable::removeAll() {
  const int n = count();
  while (count() > 0) objects_.pop_back();
  return n;
}

GOLegendSet* GObjectTable::legendSetOfWindow(int window, int owner) {
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    if ((*it)->type != GO_LEGENDSET) continue;
    auto& l = std::get<GOLegendSet>((*it)->body);
    if (l.iParentWin == window && l.owner == owner) return &l;
  }
  // Appends to the table, which can invalidate iterators into objects_; null comes back once 1000
  // objects exist.
  GObject* o = create(GO_LEGENDSET, owner, window, window, 1, 0, 1);
  return o ? &std::get<GOLegendSet>(o->body) : nullptr;
}

void GObjectTable::rebuildLegendSets() {
  // Entries past entryCount keep their old pointers, so readers must stop at that count.
  for (auto& o : objects_)
    if (o->type == GO_LEGENDSET) std::get<GOLegendSet>(o->body).entryCount = 0;
  // Creating a legend set appends to the table; walk by index.
  for (int i = 0; i < count(); ++i) {
    if (objects_[i]->type != GO_SYMBOLSET) continue;
    const auto& s = std::get<GOSymbolSet>(objects_[i]->body);
    GOLegendSet* l = legendSetOfWindow(s.iParentWin, 0);
    // The first 20 flagged sets of a window in table order are listed, the rest left out; an
    // unflagged set still gets its window a legend set.
    if (l && l->entryCount < kLegendEntries && s.addToLegends) l->entries[l->entryCount++] = &s;
  }
}

GObjectTable& gobjectTable() {
  static GObjectTable table;
  return table;
}

void resetGObjectTable() { gobjectTable().removeAll(); }

int getGObjectProperty(const GObject& object, int bit) {
  if (!isKnownType(object.type)) return 0;
  // withCommon takes a mutable object; the lambdas here just read, so the cast changes nothing.
  auto& o = const_cast<GObject&>(object);
  // The first matching bit wins: 5 (parent and order) returns the parent window.
  if (bit & GOPROP_PARENT) return withCommon(o, [](auto& b) { return static_cast<int>(b.iParentWin); });
  if (bit & GOPROP_COORDS) return withCommon(o, [](auto& b) { return static_cast<int>(b.iCoordsWin); });
  if (bit & GOPROP_ORDER) return withCommon(o, [](auto& b) { return static_cast<int>(b.iOrder); });
  if (bit & GOPROP_FIXED) return withCommon(o, [](auto& b) { return static_cast<int>(b.isFixed); });
  if (bit & GOPROP_AUTO) return isAutomaticGObject(object);
  if (bit & GOPROP_CLIP) return withCommon(o, [](auto& b) { return b.clip != 0 ? 1 : 0; });
  return 0;
}

void setGObjectProperty(GObject& object, int bit, int value) {
  if (!isKnownType(object.type)) return;
  if (bit & GOPROP_PARENT) {
    withCommon(object, [&](auto& b) { b.iParentWin = value; });
  } else if (bit & GOPROP_COORDS) {
    withCommon(object, [&](auto& b) { b.iCoordsWin = value; });
  } else if (bit & GOPROP_ORDER) {
    withCommon(object, [&](auto& b) { b.iOrder = static_cast<int16_t>(value); });
  } else if (bit & GOPROP_FIXED) {
    withCommon(object, [&](auto& b) { b.isFixed = static_cast<int16_t>(value); });
  } else if (bit & GOPROP_CLIP && !(bit & GOPROP_AUTO)) {
    // GOPROP_AUTO follows from type and owner and cannot be set; its bit also blocks clip here,
    // matching the getter, which tests it first.
    withCommon(object, [&](auto& b) { b.clip = value != 0 ? 1 : 0; });
  }
}

}  // namespace qel
