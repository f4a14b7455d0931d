// The configuration file's records at their documented offsets, in both
// byte orders, and read back.
#include <gtest/gtest.h>

#include <string>

#include "bromlet/byteorder.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/patch_definition.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/views/model/collection_records.h"
#include "qelmp/views/configuration/gobject_block.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/stored_layout_check.h"

namespace qel {
namespace {

using namespace qel::testing;
using bromlet::ByteOrder;

// The tests here list a record's members with their byte offsets and hand that list, the record's
// size, its encoder and its decoder to checkStoredLayout(). The offsets belong to the file and not
// to the struct: members may be reordered in memory, but changing an offset or a size would make
// configuration files already written read back wrongly.
TEST(StoredViewRecords, WindowSettingsWordByWord) {
  using W = WindowSettings;
  // Most fields take one word of 4 bytes. pixelBox has 16 bytes, from 12 to 28, and palette 32,
  // from 148 to 180. The first four arrow fields, at 200 to 203, are one byte each and share a
  // word, so arrowScale starts the next one at 204.
  const auto fields = layout<W>({at(0, &W::valid),
                                 at(4, &W::painted),
                                 at(8, &W::redraw),
                                 at(12, &W::pixelBox),
                                 at(28, &W::xVar),
                                 at(32, &W::xMin),
                                 at(36, &W::xMax),
                                 at(40, &W::xLengthCm),
                                 at(44, &W::xOffsetCm),
                                 at(48, &W::xPixPerUser),
                                 at(52, &W::yVar),
                                 at(56, &W::yMin),
                                 at(60, &W::yMax),
                                 at(64, &W::yLengthCm),
                                 at(68, &W::yOffsetCm),
                                 at(72, &W::yPixPerUser),
                                 at(76, &W::templateXLengthCm),
                                 at(80, &W::templateXOffsetCm),
                                 at(84, &W::templateYLengthCm),
                                 at(88, &W::templateYOffsetCm),
                                 at(92, &W::zVar),
                                 at(96, &W::zMin),
                                 at(100, &W::zMax),
                                 at(104, &W::colorStretchLow),
                                 at(108, &W::colorStretchHigh),
                                 at(112, &W::dotSize),
                                 at(116, &W::symbolSize),
                                 at(120, &W::profileLineWidth),
                                 at(124, &W::plotMode),
                                 at(128, &W::gridOn),
                                 at(132, &W::xScaleLength),
                                 at(136, &W::yScaleLength),
                                 at(140, &W::isopycnalsOn),
                                 at(144, &W::isopycnalRefPressure),
                                 at(148, &W::palette),
                                 at(180, &W::dotColor),
                                 at(184, &W::isopycnalColor),
                                 at(188, &W::backgroundColor),
                                 at(192, &W::axisColor),
                                 at(196, &W::drawColorBar),
                                 at(200, &W::arrowXComponent),
                                 at(201, &W::arrowYComponent),
                                 at(202, &W::arrowColor),
                                 at(203, &W::arrowLineWidth),
                                 at(204, &W::arrowScale),
                                 at(208, &W::manualAxisLabels),
                                 at(212, &W::reserved)});
  // reserved takes the last 24 bytes, 212 to 236. It is listed like the other fields, so its
  // content has to survive writing and reading too.
  checkStoredLayout(fields, 236, encodeWindowSettings, decoder(decodeWindowSettings));
}

TEST(StoredViewRecords, MapSettingsWordByWord) {
  using M = MapSettings;
  // The four ByMode arrays have 20 bytes apiece, as from 64 to 84. coastlineSet takes 81 bytes
  // from 232, so palette begins at the odd offset 313, and layerCount is back on a word boundary
  // at 344. These places come from byte offsets and cannot be had by counting words.
  const auto fields = layout<M>({at(0, &M::valid),
                                 at(4, &M::painted),
                                 at(8, &M::redraw),
                                 at(12, &M::reserved3),
                                 at(16, &M::reserved4),
                                 at(20, &M::projection),
                                 at(24, &M::centerLon),
                                 at(28, &M::centerLat),
                                 at(32, &M::gridOn),
                                 at(36, &M::pixelBox),
                                 at(52, &M::xLengthCm),
                                 at(56, &M::xOffsetCm),
                                 at(60, &M::xPixPerUser),
                                 at(64, &M::xLengthCmByMode),
                                 at(84, &M::xOffsetCmByMode),
                                 at(104, &M::yLengthCm),
                                 at(108, &M::yOffsetCm),
                                 at(112, &M::yPixPerUser),
                                 at(116, &M::yLengthCmByMode),
                                 at(136, &M::yOffsetCmByMode),
                                 at(156, &M::projXMin),
                                 at(160, &M::projXMax),
                                 at(164, &M::projYMin),
                                 at(168, &M::projYMax),
                                 at(172, &M::lonMin),
                                 at(176, &M::lonMax),
                                 at(180, &M::latMin),
                                 at(184, &M::latMax),
                                 at(188, &M::fullLonMin),
                                 at(192, &M::fullLonMax),
                                 at(196, &M::fullLatMin),
                                 at(200, &M::fullLatMax),
                                 at(204, &M::dotSize),
                                 at(208, &M::drawColorBar),
                                 at(212, &M::dotColor),
                                 at(216, &M::backgroundColor),
                                 at(220, &M::axisColor),
                                 at(224, &M::annotationMode),
                                 at(228, &M::annotationFontSize),
                                 at(232, &M::coastlineSet),
                                 at(313, &M::palette),
                                 at(344, &M::layerCount),
                                 at(372, &M::reserved)});
  // reserved fills the last 80 bytes, from 372 to 452.
  checkStoredLayout(fields, 452, encodeMapSettings, decoder(decodeMapSettings));
}

TEST(StoredViewRecords, MapLayerNameThenFourWords) {
  // The name has the first 84 bytes and the four words after it end the record: 84 + 4 * 4 = 100.
  const auto fields =
      layout<MapLayer>({at(0, &MapLayer::fileName), at(84, &MapLayer::lineColor), at(88, &MapLayer::lineStyle),
                        at(92, &MapLayer::lineWidth), at(96, &MapLayer::fillColor)});
  checkStoredLayout(fields, 100, encodeMapLayer, decoder(decodeMapLayer));
}

TEST(StoredViewRecords, GriddingPropertiesTwelveWords) {
  using G = GriddingProperties;
  // reserved4 and reserved5 hold their places at 16 and 20, so that outlierLimit stays at 24;
  // twelve words of 4 bytes make the 48.
  const auto fields =
      layout<G>({at(0, &G::markDataPoints), at(4, &G::markSize), at(8, &G::markColor), at(12, &G::excludeOutliers),
                 at(16, &G::reserved4), at(20, &G::reserved5), at(24, &G::outlierLimit), at(28, &G::hideBadEstimates),
                 at(32, &G::errorLimit), at(36, &G::colorShading), at(40, &G::contourLines), at(44, &G::levelCount)});
  checkStoredLayout(fields, 48, encodeGriddingProperties, decoder(decodeGriddingProperties));
}

TEST(StoredViewRecords, ContourLevelEightWords) {
  using C = ContourLevelDef;
  // The fields follow one word apart with no gaps, the last at 28, so the record ends at 32.
  const auto fields =
      layout<C>({at(0, &C::level), at(4, &C::lineColour), at(8, &C::lineStyle), at(12, &C::lineWidth),
                 at(16, &C::labelsPerPath), at(20, &C::labelColour), at(24, &C::labelSize), at(28, &C::labelFill)});
  checkStoredLayout(fields, 32, encodeContourLevelDef, decoder(decodeContourLevelDef));
}

TEST(StoredViewRecords, IsoSurfaceVariableEightWordsThenThreeTexts) {
  using I = ISOSURVAR;
  // The texts follow the eight words without padding: label has 151 bytes, 32 to 183, and
  // plainLabel 151 more, 183 to 334, so two of the three texts start off a word boundary. name has
  // what is left up to 488.
  const auto fields = layout<I>({at(0, &I::valid), at(4, &I::dirty), at(8, &I::kind), at(12, &I::variable),
                                 at(16, &I::surfaceVariable), at(20, &I::isoValue), at(24, &I::rangeMin),
                                 at(28, &I::rangeMax), at(32, &I::label), at(183, &I::plainLabel), at(334, &I::name)});
  checkStoredLayout(fields, 488, encodeIsoSurfaceVar, decoder(decodeIsoSurfaceVar));
}

// The 216-byte record of older files: flags after kind, variables and value;
// texts of 61, 61 and 62 bytes; the range last.
TEST(StoredViewRecords, OlderIsoSurfaceVariableIsReadFromItsOwnOffsets) {
  // The older layout is only decoded here, so the test puts the bytes together by hand, once in
  // each byte order.
  for (ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
    unsigned char old[216] = {};
    bromlet::RecordWriter w(old, sizeof old, order);
    w.i32(0, 4);
    w.i32(4, 7);
    w.i32(8, 2);
    // 26.75, like 150.5 and 320.25 below, is exact in binary, so the decoded value can be compared
    // with EXPECT_EQ.
    w.f32(12, 26.75f);
    // valid and dirty stand at 16 and 20 here, while the present record begins with them.
    w.i32(16, 1);
    w.i32(20, 1);
    // The texts lie end to end: 24 + 61 = 85, 85 + 61 = 146 and 146 + 62 = 208, where the range
    // begins.
    w.text(24, "Oxygen on 26.75", 61);
    w.text(85, "Oxygen", 61);
    // 62 letters are one more than a field of 62 bytes can give back with a terminator, so 61 are
    // expected below.
    w.text(146, std::string(62, 'n'), 62);
    w.f32(208, 150.5f);
    w.f32(212, 320.25f);
    const ISOSURVAR iso = decodeOldIsoSurfaceVar(old, order);
    EXPECT_EQ(iso.kind, 4);
    EXPECT_EQ(iso.variable, 7);
    EXPECT_EQ(iso.surfaceVariable, 2);
    EXPECT_EQ(iso.isoValue, 26.75f);
    EXPECT_EQ(iso.valid, 1);
    EXPECT_EQ(iso.dirty, 1);
    EXPECT_STREQ(iso.label, "Oxygen on 26.75");
    EXPECT_STREQ(iso.plainLabel, "Oxygen");
    EXPECT_EQ(std::string(iso.name), std::string(61, 'n')) << "a full text field keeps its terminator";
    EXPECT_EQ(iso.rangeMin, 150.5f);
    EXPECT_EQ(iso.rangeMax, 320.25f);
  }
}

TEST(StoredViewRecords, PatchDefinitionTextsThenFortyFourWords) {
  using P = PatchDefinition;
  // fileName and xLabel take 61 bytes each, and yLabel has 62 up to 184, so that the words start
  // on a boundary. Four words and two arrays of 80 bytes, x from 200 and y from 280, make 44
  // words: 184 + 44 * 4 = 360.
  const auto fields =
      layout<P>({at(0, &P::fileName), at(61, &P::xLabel), at(122, &P::yLabel), at(184, &P::valid), at(188, &P::xVar),
                 at(192, &P::yVar), at(196, &P::pointCount), at(200, &P::x), at(280, &P::y)});
  checkStoredLayout(fields, 360, encodePatchDefinition, decoder(decodePatchDefinition));
}

TEST(StoredViewRecords, PickedStationEntryFourWords) {
  using S = SelListEntry;
  // position and bottomDepth, at 8 and 12, are the pair that stationBottomSamples() turns into
  // points of the bottom.
  const auto fields =
      layout<S>({at(0, &S::listPosition), at(4, &S::station), at(8, &S::position), at(12, &S::bottomDepth)});
  checkStoredLayout(
      fields, 16, [](const S& e, unsigned char* out, ByteOrder order) { encodeSelListEntry(e, out, order); },
      [](const unsigned char* in, ByteOrder order) { return decodeSelListEntry(in, order); });
}

// The valid-station list lives for one run, in the host's byte order.
TEST(StoredViewRecords, ValidStationEntryWithItsPixelPair) {
  using S = StationListEntry;
  // x and y have 2 bytes each, at 4 and 6, and share one word, so five fields fit into 16 bytes.
  const auto fields = layout<S>({at(0, &S::station), at(4, &S::x), at(6, &S::y), at(8, &S::lon), at(12, &S::lat)});
  // This encoder and decoder take no byte order, so the lambdas drop the argument and the last
  // parameter limits the check to the host's order. In the other order the check would expect
  // swapped bytes that the encoder does not write.
  checkStoredLayout(
      fields, 16, [](const S& e, unsigned char* out, ByteOrder) { encodeStationListEntry(e, out); },
      [](const unsigned char* in, ByteOrder) { return decodeStationListEntry(in); }, {bromlet::hostByteOrder()});
}

TEST(StoredViewRecords, AnnotationBodyWithItsWindowAttributes) {
  using A = GOAnnotation;
  // iOrder has just 2 bytes at 36, so its values must fit 16 bits; isFixed follows at 38, and clip
  // is back on a word boundary at 40. Text has the remaining 256 bytes: 56 + 256 = 312.
  const auto fields = layout<A>(
      {at(0, &A::ptSize), at(4, &A::textAlign), at(8, &A::textColor), at(12, &A::bckgrdColor), at(16, &A::frameColor),
       at(20, &A::frameWidth), at(24, &A::iParentWin), at(28, &A::iCoordsWin), at(32, &A::owner), at(36, &A::iOrder),
       at(38, &A::isFixed), at(40, &A::clip), at(44, &A::x), at(48, &A::y), at(52, &A::Orientation), at(56, &A::Text)});
  checkStoredLayout(fields, 312, encodeAnnotationBody, decoder(decodeAnnotationBody));
}

}  // namespace
}  // namespace qel
