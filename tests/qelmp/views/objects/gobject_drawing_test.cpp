// Graphics objects drawn on a canvas image and written as PostScript: the
// saved background brings back every pixel, outlines give hits and moves,
// map objects follow the domain's seam, and every block reads as written.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "bromlet/byteorder.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/configuration/gobject_block.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/byte_stream.h"
#include "qelmp/views/model/gobject_table_screen.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_outline.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "tests/qelmp/views/objects/objects_fixture.h"

namespace qel::test {
namespace {

// One post-data object of each kind in the SCATTER window.
void makeOneOfEachKind() {
  // Positions are in the window's own units, x from 0 to 10 and y from 0 to 100, so that the
  // objects land inside it. The tests rely on the order of creation: the symbol, for one, is
  // object 1.
  auto& a = std::get<GOAnnotation>(gobjectTable().create(GO_ANNOTATION, -1, 1, 1, 1, 0, 0)->body);
  std::strcpy(a.Text, "Label ~$a~#");
  a.x = 5.0f;
  a.y = 50.0f;
  a.Orientation = 30.0f;
  a.bckgrdColor = 7;
  a.frameColor = 2;
  auto& s = std::get<GOSymbol>(gobjectTable().create(GO_SYMBOL, 0, 1, 1, 1, 0, 1)->body);
  s.x = 2.0f;
  s.y = 20.0f;
  auto& line = std::get<GOPath>(gobjectTable().create(GO_POLYLINE, 0, 1, 1, 1, 0, 3)->body);
  line.x = {1.0f, 4.0f, 6.0f};
  line.y = {80.0f, 60.0f, 90.0f};
  auto& polygon = std::get<GOPath>(gobjectTable().create(GO_POLYGON, 0, 1, 1, 1, 0, 4)->body);
  // A triangle takes four points, since a polygon repeats its first point at the end.
  polygon.x = {7.0f, 9.0f, 8.0f, 7.0f};
  polygon.y = {10.0f, 10.0f, 30.0f, 10.0f};
  auto& set = std::get<GOSymbolSet>(gobjectTable().create(GO_SYMBOLSET, 0, 1, 1, 1, 0, 3)->body);
  set.x = {3.0f, 5.0f, 7.0f};
  set.y = {40.0f, 45.0f, 42.0f};
  set.LineWidth = 2;
  std::strcpy(set.Text, "three stations");
  auto& arrow = std::get<GOUnitArrow>(gobjectTable().create(GO_UNITARROW, 0, 1, 1, 1, 0, 1)->body);
  std::strcpy(arrow.Text, "10 cm/s");
  // The arrow's position is in centimetres on the page, unlike the user coordinates of the objects
  // above.
  arrow.posX = 6.0f;
  arrow.posY = 6.0f;
  // Makes the legend set for the symbol set's window, the seventh object. It has to exist before
  // the loop below can move it.
  gobjectTable().rebuildLegendSets();
  // Without the views' window lengths a new legend stands at the top of a
  // 22 cm page, above this window and the canvas: into the window with it.
  for (int i = 0; i < gobjectTable().count(); ++i)
    if (auto* legend = std::get_if<GOLegendSet>(&gobjectTable().at(i).body)) legend->posY = 6.0f;
}

TEST_F(ObjectsTest, ErasingAndDeletingPutEveryPixelBack) {
  makeOneOfEachKind();
  GObjectTable& table = gobjectTable();
  ASSERT_EQ(table.count(), 7) << "six objects and the window's legend set";
  const QImage before = image.copy();
  QPainter p(&image);
  for (int i = 0; i < table.count(); ++i) {
    GObject& o = table.at(i);
    SCOPED_TRACE(o.type);
    // What the canvas shows just before this object is drawn. Each object is erased again before
    // the next one, so every round starts from the same picture.
    const QImage under = image.copy();
    renderGObject(&p, nullptr, o, 1, scene());
    EXPECT_EQ(o.drawn, 1);
    // Drawing a post-data object on screen first saves the pixels it will cover; eraseGObject()
    // puts them back and drops the copy.
    EXPECT_FALSE(o.savedPixmap.isNull());
    EXPECT_NE(image, under) << "the object shows";
    eraseGObject(&p, o);
    EXPECT_EQ(image, under) << "erased";
    EXPECT_TRUE(o.savedPixmap.isNull());
    EXPECT_EQ(o.drawn, 0);
  }
  // All drawn, overlapping the ones before; deleting last first restores
  // the canvas as it was before any of them.
  drawWindowGObjects(&p, nullptr, 1, 1, 1, scene());
  EXPECT_NE(image, before);
  EXPECT_EQ(deleteAllGObjects(&p, 1), 7);
  EXPECT_EQ(image, before);
}

// Objects drawn before the data keep no copy of what they cover; those drawn after the data do,
// but only on the screen. The last argument of create() here is 0 for the first kind and 1 for the
// second.
TEST_F(ObjectsTest, PreDataObjectsAndPrintingSaveNothing) {
  GObject& pre = create(GO_SYMBOL, 1, 0);
  GObject& post = create(GO_SYMBOL, 1, 1);
  QPainter p(&image);
  renderGObject(&p, nullptr, pre, 1, scene());
  EXPECT_TRUE(pre.savedPixmap.isNull());
  EXPECT_FALSE(pre.outlineX.empty()) << "outlined all the same";
  // scene(1) describes a printing pass. The same object would save its background with the plain
  // scene().
  renderGObject(&p, nullptr, post, 1, scene(1));
  EXPECT_TRUE(post.savedPixmap.isNull()) << "nothing saved while printing";
  EXPECT_EQ(post.savedW, 0) << "nor outlined";
}

TEST_F(ObjectsTest, SymbolOutlinesKeepAMinimumOnlyForSingleSymbols) {
  GObject& single = create(GO_SYMBOL, 1, 1);
  auto& s = std::get<GOSymbol>(single.body);
  s.symbolSize = 0.1f;
  s.x = 5.0f;
  s.y = 50.0f;
  GObject& set = create(GO_SYMBOLSET, 1, 1, 2);
  auto& ss = std::get<GOSymbolSet>(set.body);
  ss.symbolSize = 0.1f;
  ss.x = {2.0f, 3.0f};
  ss.y = {20.0f, 30.0f};
  QPainter p(&image);
  for (GObject* o : {&single, &set}) {
    // Outlines are computed in pixels through the shared axes VX and VY, which must first be set
    // to the object's window. With another window's axes the outline would lie elsewhere.
    selectGObjectWindow(*o, scene());
    computeGObjectOutline(&p, *o, scene());
  }
  const int px = VX.pixel(5.0f), py = VY.pixel(50.0f);
  // One part of five points, a box closed by its first corner; points 0 and 2 are opposite
  // corners. A size of 0.1 would give no width at all, so a single symbol gets at least 2 pixels
  // to each side and can still be hit.
  ASSERT_EQ(single.partSize, std::vector<int32_t>({5}));
  EXPECT_EQ(single.outlineX[0], px - 2);
  EXPECT_EQ(single.outlineX[2], px + 2);
  EXPECT_EQ(single.outlineY[2], py + 2);
  // The saved rectangle is the outline's box grown by a pixel.
  EXPECT_EQ(single.savedX, px - 3);
  // The outline spans 4 pixels, from px - 2 to px + 2. Growing it by one on both sides and
  // counting both end pixels gives 7, from px - 3 to px + 3.
  EXPECT_EQ(single.savedW, 4 + 3);
  // The outlines of all symbols in a set share one array, and partStart says where each begins:
  // the second box takes points 5 to 9.
  ASSERT_EQ(set.partStart, std::vector<int32_t>({0, 5}));
  EXPECT_EQ(set.outlineX[5], VX.pixel(3.0f));
  // No minimum within a set: a size of 6 gives 9 pixels, so 0.1 gives about 0.15, which comes to
  // 0. Opposite corners then share the same x.
  EXPECT_EQ(set.outlineX[7], VX.pixel(3.0f)) << "half side 0";
}

TEST_F(ObjectsTest, TheLastObjectUnderThePointerIsHit) {
  GObject& below = create(GO_SYMBOL, 1, 1);
  GObject& above = create(GO_SYMBOL, 1, 1);
  for (GObject* o : {&below, &above}) {
    auto& s = std::get<GOSymbol>(o->body);
    s.x = 5.0f;
    s.y = 50.0f;
    s.symbolSize = 6.0f;  // boxes of half side 9 pixels
  }
  // Half a unit is 10 pixels here, so the boxes overlap without covering each other: counted from
  // x = 5.0, the lower one spans -9 to 9 and the upper one 1 to 19.
  std::get<GOSymbol>(above.body).x = 5.5f;
  QPainter p(&image);
  drawWindowGObjects(&p, nullptr, 1, 1, 1, scene());
  // VX and VY are shared and belong to the window chosen last, so they are set again before
  // positions are turned into pixels.
  setWindowCoordinates(viewModel(), kViewScatter, 1);
  const int px = VX.pixel(5.2f), py = VY.pixel(50.0f);
  // 5.2 lies 4 pixels right of 5.0, inside both boxes, and the object later in the table wins. 4.8
  // lies 4 pixels to the left, in the lower box only.
  EXPECT_EQ(gobjectAt(px, py).object, 1);
  EXPECT_EQ(gobjectAt(VX.pixel(4.8f), py).object, 0);
  // -1 stands for no object under the pointer.
  EXPECT_EQ(gobjectAt(0, 0).object, -1);
}

// A polyline whose points share their x still gets a band 0.1 cm to each side.
TEST_F(ObjectsTest, AVerticalPolylineIsOutlinedByABand) {
  GObject& o = create(GO_POLYLINE, 1, 1, 2);
  auto& path = std::get<GOPath>(o.body);
  path.x = {5.0f, 5.0f};
  path.y = {20.0f, 80.0f};
  QPainter p(&image);
  selectGObjectWindow(o, scene());
  computeGObjectOutline(&p, o, scene());
  ASSERT_EQ(o.partSize, std::vector<int32_t>({5}));
  const auto [left, right] = std::minmax_element(o.outlineX.begin(), o.outlineX.end());
  EXPECT_NEAR(*right - *left, 4, 1) << "0.2 cm at 20 pixels per cm";
  EXPECT_EQ(o.outlineX.front(), o.outlineX.back());
  // The middle of the line, far from both its points: the hit comes from the area of the band, not
  // from closeness to a point.
  EXPECT_EQ(gobjectAt(VX.pixel(5.0f), VY.pixel(50.0f)).object, 0);
}

TEST_F(ObjectsTest, MovesFollowThePixelOffset) {
  GObject& arrow = create(GO_UNITARROW, 1, 1);
  auto& u = std::get<GOUnitArrow>(arrow.body);
  GObject& label = create(GO_ANNOTATION, 1, 1);
  auto& a = std::get<GOAnnotation>(label.body);
  a.x = 5.0f;
  a.y = 50.0f;
  // A unit arrow is placed in centimetres: 10 pixels at 20 per centimetre are 0.5. Pixel rows
  // count downwards and the page upwards, hence the minus sign in posY.
  EXPECT_EQ(moveGObject(arrow, 10, 10, scene()), 1);
  EXPECT_FLOAT_EQ(u.posX, 0.5f);
  EXPECT_FLOAT_EQ(u.posY, -0.5f);
  // An annotation moves in the units of its window. VY.pixPerUser is negative, so an offset of -16
  // pixels raises y from 50 to 60.
  EXPECT_EQ(moveGObject(label, 20, -16, scene()), 1);
  EXPECT_NEAR(a.x, 5.0f + 20.0f / VX.pixPerUser, 1e-4);
  EXPECT_NEAR(a.y, 50.0f - 16.0f / VY.pixPerUser, 1e-4);
  EXPECT_NEAR(a.x, 6.0f, 0.01) << "10 units over 200 pixels";
  EXPECT_NEAR(a.y, 60.0f, 0.1) << "100 units over 160 pixels, up";
  // An object given nothing but a type number is left alone, and the 0 says that it did not move.
  GObject broken;
  broken.type = 7;
  EXPECT_EQ(moveGObject(broken, 5, 5, scene()), 0);
}

TEST_F(ObjectsTest, MapObjectsMovedPastTheSeamKeepLongitudesFrom0To360) {
  GObject& label = create(GO_ANNOTATION, 0, 1);
  auto& a = std::get<GOAnnotation>(label.body);
  a.x = -170.0f;
  a.y = 10.0f;
  // 360 degrees over 400 pixels: 20 pixels left are 18 degrees west.
  moveGObject(label, -20, 0, scene());
  // -170 - 18 = -188, which a full turn brings to 172.
  EXPECT_NEAR(a.x, 172.0f, 0.1);
  EXPECT_NEAR(a.y, 10.0f, 1e-3);
}

TEST_F(ObjectsTest, MapSymbolsAcrossTheSeamAreDrawnWestOfIt) {
  GObject& set = create(GO_SYMBOLSET, 0, 1, 2);
  auto& s = std::get<GOSymbolSet>(set.body);
  s.x = {190.0f, 10.0f};
  s.y = {0.0f, 0.0f};
  // With a null painter and a stream, renderGObject() writes PostScript instead of drawing, so the
  // coordinates can be read from the text.
  const std::string ps = written([&](PostScriptStream* out) { renderGObject(nullptr, out, set, 0, scene()); });
  // The map runs from -180 to 180, so 190 is drawn at 190 - 360 = -170. The shift is made for the
  // drawing alone; the object keeps its 190.
  EXPECT_NE(ps.find("-170 0 "), std::string::npos) << ps;
  EXPECT_FLOAT_EQ(s.x[0], 190.0f) << "the stored longitude stays";
}

TEST_F(ObjectsTest, MapPathsAreDrawnOnBothSidesOfTheSeam) {
  GObject& line = create(GO_POLYLINE, 0, 1, 2);
  auto& path = std::get<GOPath>(line.body);
  path.x = {170.0f, 190.0f};
  path.y = {0.0f, 5.0f};
  // The path from 170 to 190 crosses 180. On the map from -180 to 180 it takes two strokes, one
  // leaving at the right edge and one, a turn further west, entering at the left. From 0 to 360 it
  // lies inside as a whole and one stroke is enough.
  for (const auto& [lonMin, lonMax, strokes] : {std::tuple{-180.0f, 180.0f, 2}, std::tuple{0.0f, 360.0f, 1}}) {
    useMap(lonMin, lonMax);
    const std::string ps = written([&](PostScriptStream* out) { renderGObject(nullptr, out, line, 0, scene()); });
    EXPECT_EQ(count(ps, "stroke\n"), strokes) << lonMin;
  }
}

TEST_F(ObjectsTest, SmoothingNeedsFourPointsAndStopsAtAThousand) {
  GObject& few = create(GO_POLYLINE, 1, 1, 3);
  auto& a = std::get<GOPath>(few.body);
  a.x = {1.0f, 2.0f, 3.0f};
  a.y = {10.0f, 30.0f, 20.0f};
  a.doSmooth = 1;
  // Each " R" line is one piece of the path. Three points are too few to smooth and give their own
  // two pieces, in spite of doSmooth.
  EXPECT_EQ(count(written([&](PostScriptStream* out) { renderGObject(nullptr, out, few, 0, scene()); }), " R\n"), 2);
  GObject& many = create(GO_POLYLINE, 1, 1, 300);
  auto& b = std::get<GOPath>(many.body);
  for (int i = 0; i < 300; ++i) {
    b.x[static_cast<size_t>(i)] = static_cast<float>(i) / 30.0f;
    b.y[static_cast<size_t>(i)] = 50.0f + 40.0f * std::sin(static_cast<float>(i) * 0.1f);
  }
  b.doSmooth = 1;
  b.nStrokePts = 300;  // made after another polyline, it took that one's count
  // Smoothing makes more points than it is given but ends at 1000, which are joined by 999 pieces.
  EXPECT_EQ(count(written([&](PostScriptStream* out) { renderGObject(nullptr, out, many, 0, scene()); }), " R\n"),
            999);
}

// A symbol set's connecting line and a polygon of 1500 clicks and its
// closing point are drawn whole, beyond the 1500 points of the work buffer.
TEST_F(ObjectsTest, LongPathsAreDrawnWhole) {
  // The last argument sets the number of points, and x and y already have that length when the
  // loop writes to them by index.
  GObject& set = create(GO_SYMBOLSET, 1, 1, 20000);
  auto& s = std::get<GOSymbolSet>(set.body);
  for (int i = 0; i < 20000; ++i) {
    // 20000 steps of 0.0005 just fill the x range from 0 to 10, and y switches between 0 and 1, so
    // no two neighbouring points are the same.
    s.x[static_cast<size_t>(i)] = static_cast<float>(i) * 0.0005f;
    s.y[static_cast<size_t>(i)] = static_cast<float>(i % 2);
  }
  // The width switches on the line that joins the symbols, while fill and border are switched off.
  // All 20000 points must be joined, which makes 19999 pieces.
  s.LineWidth = 1;
  s.FillColor = -1;
  s.BorderWidth = 0;
  EXPECT_EQ(count(written([&](PostScriptStream* out) { renderGObject(nullptr, out, set, 0, scene()); }), " R\n"),
            19999);
  GObject& polygon = create(GO_POLYGON, 1, 1, 1501);
  auto& p = std::get<GOPath>(polygon.body);
  for (int i = 0; i < 1500; ++i) {
    // 1499 steps of 0.0041 are about 6.15 radians, a little short of a full circle. The last click
    // therefore does not meet the first point, and the closing edge is a real piece of its own.
    p.x[static_cast<size_t>(i)] = 5.0f + 4.0f * std::cos(static_cast<float>(i) * 0.0041f);
    p.y[static_cast<size_t>(i)] = 50.0f + 40.0f * std::sin(static_cast<float>(i) * 0.0041f);
  }
  p.x[1500] = p.x[0];
  p.y[1500] = p.y[0];
  p.FillColor = -1;
  const std::string ps = written([&](PostScriptStream* out) { renderGObject(nullptr, out, polygon, 0, scene()); });
  // 1501 points with the closing one make 1500 pieces; a path cut at 1500 points would show 1499.
  EXPECT_EQ(count(ps, " R\n"), 1500) << "back to the first point";
}

TEST_F(ObjectsTest, EveryBlockOpensAndClosesWithItsMarkers) {
  makeOneOfEachKind();
  GObjectTable& table = gobjectTable();
  // Clipping for the single symbol only, so that its block can be told by the dousrclip line
  // checked below.
  setGObjectProperty(table.at(1), GOPROP_CLIP, 1);
  QPainter p(&image);
  // The PostScript pass has no painter to measure text with, so it relies on the sizes that this
  // drawing on the screen leaves in the objects.
  drawWindowGObjects(&p, nullptr, 1, 1, 1, scene());  // the legend's and arrow's layout
  const std::string ps = written([&](PostScriptStream* out) { drawWindowGObjects(nullptr, out, 1, 1, 0, scene()); });
  for (const char* name : {"QEL_Annotation", "QEL_GOSymbol", "QEL_GOPath", "QEL_GOSymbolSet", "QEL_GOLegendSet",
                           "QEL_GOUnitArrow"}) {
    SCOPED_TRACE(name);
    // Each block saves the graphics state and sets up the window's axes itself: x from 0 to 10
    // over 10 cm, y from 0 to 100 over 8 cm. No block depends on what the one before it left
    // behind.
    EXPECT_NE(ps.find(std::string("\n%%PS-OBJECT: ") + name + " begin\ngsave /frame? false def\n0 10 10 2 0 100 8 2 "
                      "UsrSys\n\n"),
              std::string::npos);
    EXPECT_NE(ps.find(std::string("%%PS-OBJECT: ") + name + " end\n"), std::string::npos);
  }
  // The polyline and the polygon are both GOPath objects and share a block name.
  EXPECT_EQ(count(ps, "QEL_GOPath begin"), 2);
  EXPECT_NE(ps.find("UsrSys\n\ndousrclip "), std::string::npos) << "the clipped symbol";
  EXPECT_NE(ps.find("grestore /fill? true def /stroke? false def thin_line 0 setgray\n%%PS-OBJECT: QEL_GOSymbol end\n"),
            std::string::npos);
  EXPECT_NE(ps.find("/lorg 6 def   14.2 SetMyFont\n/fill? true def "), std::string::npos);
  EXPECT_NE(ps.find(" setTextFillColor\n/stroke? true def "), std::string::npos);
  EXPECT_NE(ps.find(" setTextFrameColor thin_line\n"), std::string::npos);
  // The annotation's angle of 30 degrees and its position 5, 50. The markup in the text is passed
  // on as it stands.
  EXPECT_NE(ps.find("(Label ~$a~#)\n30 5 50 rotatedText\n"), std::string::npos);
  EXPECT_NE(ps.find("2 20 "), std::string::npos);
  EXPECT_NE(ps.find("(three stations) "), std::string::npos);
  EXPECT_NE(ps.find("(10 cm/s) "), std::string::npos);
}

TEST_F(ObjectsTest, LegendsListTheirSymbolSetsAndDrawNothingWhenEmpty) {
  GObject& legend = *gobjectTable().create(GO_LEGENDSET, 0, 1, 1, 1, 0, 1);
  // A legend set without entries writes nothing at all, not even the markers of a block.
  EXPECT_EQ(written([&](PostScriptStream* out) { renderGObject(nullptr, out, legend, 0, scene()); }), "");
  GObject& set = create(GO_SYMBOLSET, 1, 1, 1);
  std::strcpy(std::get<GOSymbolSet>(set.body).Text, "stations");
  gobjectTable().rebuildLegendSets();
  QPainter p(&image);
  // The legend was made first, so it is object 0, and rebuildLegendSets() fills this one. The
  // reference stays in use because each drawing below updates the sizes in the same object.
  auto& l = std::get<GOLegendSet>(gobjectTable().at(0).body);
  ASSERT_EQ(l.entryCount, 1);
  renderGObject(&p, nullptr, gobjectTable().at(0), 1, scene());
  const float plainKey = l.keyWidth;
  EXPECT_GT(plainKey, 0.0f);
  EXPECT_LT(l.rowHeight, 0.0f) << "rows go down the window";
  std::get<GOSymbolSet>(set.body).LineWidth = 1;
  // The layout is worked out anew with each drawing on the screen; without this call keyWidth
  // would still be the one for symbols without a line.
  renderGObject(&p, nullptr, gobjectTable().at(0), 1, scene());
  EXPECT_FLOAT_EQ(l.keyWidth, 2.0f * plainKey) << "a line doubles the key column";
  // Text scaled for another device fits the box made for the screen.
  const float fitted = fitLegendTextSize(&p, l);
  EXPECT_GT(fitted, 0.0f);
  EXPECT_LE(fitted, static_cast<float>(l.TextSize));
}

TEST_F(ObjectsTest, AUnitArrowsBoxGrowsWithItsLabel) {
  GObject& arrow = create(GO_UNITARROW, 1, 1);
  auto& u = std::get<GOUnitArrow>(arrow.body);
  u.TextSize = 12;
  QPainter p(&image);
  std::strcpy(u.Text, "1 m/s");
  renderGObject(&p, nullptr, arrow, 1, scene());
  const float narrow = u.boxWidth;
  std::strcpy(u.Text, "1000 cm/s per cm");
  // The text was changed in place, and drawing the arrow again is what measures it and widens the
  // box.
  renderGObject(&p, nullptr, arrow, 1, scene());
  EXPECT_GT(u.boxWidth, narrow);
  EXPECT_FLOAT_EQ(u.boxHeight, 1.5f * u.textHeight);
  // The new arrow stands at the window's lower left corner. Half the arrow's column across and
  // half the box up is a point within its box, clear of the label.
  EXPECT_EQ(gobjectAt(VX.pixel(VX.umin + 0.5f * u.arrowColumn), VY.pixel(VY.umin + 0.5f * u.boxHeight)).object, 0);
}

// The canvas of the fixture standing in for the views' screen.
class FixtureScreen final : public GObjectScreen {
 public:
  FixtureScreen(QPainter& painter, GObjectScene scene) : painter_(painter), scene_(std::move(scene)) {
    // The screen is registered as a plain pointer, and the destructor takes it back. While it is
    // registered, reading objects draws through it, so the painter must outlive this object.
    setGObjectScreen(this);
  }
  ~FixtureScreen() override { setGObjectScreen(nullptr); }
  QPainter* objectPainter() override { return &painter_; }
  GObjectScene objectScene() const override { return scene_; }

 private:
  QPainter& painter_;
  GObjectScene scene_;
};

// Reading a configuration's objects puts the backgrounds of the old ones
// back and outlines the new ones at once, so that they can be hit before
// they are drawn again.
TEST_F(ObjectsTest, ObjectsReadFromAConfigurationAreOutlinedAtOnce) {
  auto& s = std::get<GOSymbol>(gobjectTable().create(GO_SYMBOL, 0, 1, 1, 1, 0, 1)->body);
  s.x = 5.0f;
  s.y = 50.0f;
  // The symbol is stored in memory before it is drawn; reading it back replaces the table's
  // content with the same symbol.
  ByteSink out(bromlet::ByteOrder::Little);
  writeGObjectsBinary(out, gobjectTable(), 0);
  const QImage before = image.copy();
  QPainter p(&image);
  // Declared after the painter it refers to and so destroyed before it.
  FixtureScreen screen(p, scene());
  // The old symbol has to be on the canvas with its background saved, or the reading would have
  // nothing to erase.
  drawWindowGObjects(&p, nullptr, 1, 1, 1, scene());
  ASSERT_NE(image, before);
  ByteSource in(out.data().data(), out.data().size(), bromlet::ByteOrder::Little);
  // The reading finds the canvas through the registered screen: it restores the background of the
  // old symbol there and computes the outline of the new one.
  ASSERT_EQ(readGObjectsBinary(in, 31, gobjectTable(), viewModel(), kViewScatter), 0);
  EXPECT_EQ(image, before) << "the old symbol erased";
  setWindowCoordinates(viewModel(), kViewScatter, 1);
  // Nothing has been drawn since the reading, so the hit on object 0 rests on the outline alone.
  EXPECT_EQ(gobjectAt(VX.pixel(5.0f), VY.pixel(50.0f)).object, 0);
}

}  // namespace
}  // namespace qel::test
