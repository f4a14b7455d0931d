#pragma once
// Graphics objects placed on the canvas besides the data: annotations,
// symbols, paths, symbol sets, legend sets and unit arrows, held in one
// program-wide table in creation (= drawing) order. Each object belongs to
// a parent window and keeps its positions in the user system of its
// coordinate window (-1 canvas cm, 0 station map, 1..20 data windows).
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace qel {

inline constexpr int kGObjectCapacity = 1000;
inline constexpr int kLegendEntries = 20;

enum GObjectType : int32_t {
  GO_ANNOTATION = 1,
  GO_SYMBOL = 5,
  GO_LINE = 10,
  GO_POLYLINE = 11,
  GO_POLYGON = 12,
  GO_PATH13 = 13,  // path family, accepted but never made
  GO_SYMBOLSET = 30,
  GO_LEGENDSET = 40,
  GO_UNITARROW = 42,
};

inline constexpr int GOPROP_PARENT = 1, GOPROP_COORDS = 2, GOPROP_ORDER = 4, GOPROP_FIXED = 8, GOPROP_AUTO = 16,
                     GOPROP_CLIP = 32;

struct GOAnnotation {
  int32_t ptSize = 16;
  int32_t textAlign = 6;
  int32_t textColor = 0;
  int32_t bckgrdColor = -1;
  int32_t frameColor = -1;
  int32_t frameWidth = 1;
  int32_t iParentWin = -1;
  int32_t iCoordsWin = -1;
  int32_t owner = -1;  // -1 user; 0, 1, 2 automatic axis annotations
  int16_t iOrder = 0;
  int16_t isFixed = 0;
  int32_t clip = 0;
  float x = 0.0f;
  float y = 0.0f;
  float Orientation = 0.0f;
  char Text[256] = {};
};

struct GOSymbol {
  int32_t symbolNo = 1;
  int32_t FillColor = 8;
  int32_t BorderColor = 0;
  int32_t BorderWidth = 1;
  int32_t iParentWin = -1;
  int32_t iCoordsWin = -1;
  int32_t owner = 0;
  int16_t iOrder = 0;
  int16_t isFixed = 0;
  int32_t clip = 1;
  float x = 0.0f;
  float y = 0.0f;
  float symbolSize = 0.0f;  // mm
};

struct GOPath {
  int32_t LineColor = 0;
  int32_t LineType = 0;
  int32_t LineWidth = 1;
  int32_t FillColor = -1;
  int16_t nPts = 0;
  int16_t nStrokePts = 0;
  int32_t iParentWin = -1;
  int32_t iCoordsWin = -1;
  int32_t owner = 0;  // 13 rectangle, 14 ellipse tool
  int16_t iOrder = 0;
  int16_t isFixed = 0;
  int32_t clip = 0;
  int32_t doSmooth = 0;
  std::vector<float> x, y;
};

struct GOSymbolSet {
  int32_t symbolNo = 1;
  int32_t LineColor = 0;
  int32_t LineType = 0;
  int32_t LineWidth = 0;  // 0: points not joined
  int32_t FillColor = 8;
  int32_t BorderColor = 0;
  int32_t BorderWidth = 1;
  int32_t nPts = 0;
  int32_t addToLegends = 1;
  int32_t iParentWin = -1;
  int32_t iCoordsWin = -1;
  int32_t owner = 0;
  int16_t iOrder = 0;
  int16_t isFixed = 0;
  int32_t clip = 1;
  float symbolSize = 0.0f;
  char Text[256] = {};
  std::vector<float> x, y;
};

struct GOLegendSet {
  int32_t entryCount = 0;
  int32_t TextSize = 0;
  int32_t TextColor = 0;
  int32_t BackgroundColor = 7;
  int32_t BorderColor = 0;
  int32_t BorderWidth = 1;
  int32_t iParentWin = -1;
  int32_t iCoordsWin = -1;
  int32_t owner = 0;
  int16_t iOrder = 0;
  int16_t isFixed = 0;
  std::array<const GOSymbolSet*, kLegendEntries> entries{};  // refreshed by rebuildLegendSets
  int32_t clip = 0;
  float posX = 0.0f;  // cm from the viewport's left edge
  float posY = 0.0f;  // cm from its lower edge
  float boxWidth = 0.0f;
  float boxHeight = 0.0f;
  float rowHeight = 0.0f;
  float keyWidth = 0.0f;
};

struct GOUnitArrow {
  int32_t TextSize = 0;
  int32_t TextColor = 0;
  int32_t arrowColor = 0;
  int32_t BackgroundColor = 7;
  int32_t BorderColor = 0;
  int32_t BorderWidth = 1;
  int32_t iParentWin = -1;
  int32_t iCoordsWin = -1;
  int32_t owner = 0;
  int16_t iOrder = 0;
  int16_t isFixed = 0;
  char Text[80] = {};
  int32_t clip = 0;
  float posX = 0.0f;
  float posY = 0.0f;
  float boxWidth = 2.0f;
  float boxHeight = 1.0f;
  float textHeight = 1.0f;
  float arrowColumn = 1.0f;
  float arrowLength = 1.0f;
};

using GObjectBody = std::variant<GOAnnotation, GOSymbol, GOPath, GOSymbolSet, GOLegendSet, GOUnitArrow>;

struct GObject {
  int32_t type = 0;
  int32_t drawn = 0;
  // Outline in canvas pixels, for hit tests: parts of consecutive points.
  std::vector<int32_t> partStart, partSize;
  std::vector<int32_t> outlineX, outlineY;
  GObjectBody body;
  // Canvas rectangle whose pixels a post-data object saved before it was
  // drawn, and those pixels (null while none are saved).
  int32_t savedX = 0, savedY = 0, savedW = 0, savedH = 0;
  QImage savedPixmap;
};

// The viewport lengths in cm that the default sizes of a new object follow:
// those of its parent data window, or of the map for objects on the map.
// Objects on the canvas (coordinate window -1) do not use them.
struct GObjectReference {
  float xLength = 0.0f;
  float yLength = 0.0f;
};
// The page's lengths, for objects outside a data window or the map.
inline constexpr GObjectReference kPageReference{30.0f, 22.0f};

// The reference of a new object of a parent and coordinate window.
using GObjectReferenceOf = std::function<GObjectReference(int parentWin, int coordsWin)>;

class GObjectTable {
 public:
  GObjectTable();
  int count() const { return static_cast<int>(objects_.size()); }
  GObject& at(int i) { return *objects_[i]; }
  const GObject& at(int i) const { return *objects_[i]; }

  // Appends a new object and returns it, or null when the table is full or
  // the type is none. n: points of a path or symbol set.
  GObject* create(int type, int owner, int parentWin, int coordsWin, int16_t iOrder, int16_t isFixed, int n,
                  const GObjectReference& ref);
  // The same with the reference the installed provider gives.
  GObject* create(int type, int owner, int parentWin, int coordsWin, int16_t iOrder, int16_t isFixed, int n);
  // Where the references of new objects come from (the views install the
  // window lengths of the current view mode); null: a 30 x 22 cm page.
  void setReferenceOf(GObjectReferenceOf referenceOf);
  // 1 when deleted, 0 for an index outside the table.
  int remove(int index);
  // Deletes every object, last first; returns how many.
  int removeAll();
  // The legend set of a window and owner, made when there is none.
  GOLegendSet* legendSetOfWindow(int window, int owner);
  // Lists every flagged symbol set in its window's legend set (20 at most).
  void rebuildLegendSets();

 private:
  std::vector<std::unique_ptr<GObject>> objects_;
  GObjectReferenceOf referenceOf_;
};

// The program-wide table and its reset (tests).
GObjectTable& gobjectTable();
void resetGObjectTable();

int isPathType(int type);
// Annotations of owners 0..2 (the axis and title annotations) and unit arrows.
int isAutomaticGObject(const GObject& object);
// An automatic object of a parent window (-1: of any window).
int isAutomaticGObjectOf(const GObject& object, int window);
int getGObjectProperty(const GObject& object, int bit);
void setGObjectProperty(GObject& object, int bit, int value);

}  // namespace qel
