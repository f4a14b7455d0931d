// The collection's records at their documented offsets, in both byte orders,
// and read back.
#include <gtest/gtest.h>

#include "bromlet/byteorder.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/variable_def.h"
#include "tests/qelmp/stored_layout_check.h"

namespace qel {
namespace {

using namespace qel::testing;
using bromlet::ByteOrder;

// Ties each member to its byte offset in the stored record, so that moving or resizing one shows
// up as a failure here. The neighbouring offsets also give the sizes: requiredVars runs from 188
// to 388, which is 200 bytes.
TEST(StoredCollectionRecords, SelectionCriteriaFieldByField) {
  using C = SelectionCriteria;
  const auto fields = layout<C>({at(0, &C::cruise),
                                 at(21, &C::type),
                                 at(23, &C::labelFrom),
                                 at(44, &C::labelTo),
                                 at(68, &C::numberMin),
                                 at(72, &C::numberMax),
                                 at(76, &C::dayMin),
                                 at(80, &C::dayMax),
                                 at(84, &C::yearMin),
                                 at(88, &C::yearMax),
                                 at(92, &C::qualityLimit),
                                 at(96, &C::validateVar),
                                 at(100, &C::validateMin),
                                 at(104, &C::validateMax),
                                 at(108, &C::bottomDepthMin),
                                 at(112, &C::bottomDepthMax),
                                 at(116, &C::deepestDepthMin),
                                 at(120, &C::deepestDepthMax),
                                 at(124, &C::months),
                                 at(137, &C::requiredFlags),
                                 at(188, &C::requiredVars),
                                 at(388, &C::requiredCount),
                                 at(392, &C::stationCriteriaChanged),
                                 at(396, &C::sampleCriteriaChanged),
                                 at(400, &C::lonMin),
                                 at(404, &C::lonMax),
                                 at(408, &C::latMin),
                                 at(412, &C::latMax),
                                 at(416, &C::usePolygon),
                                 at(420, &C::labelNumberFrom),
                                 at(424, &C::labelNumberTo),
                                 at(428, &C::reserved)});
  // The total of 460 is checked apart from the offsets because reserved, starting at 428, fills
  // the last 32 bytes and no later field would reveal a change in its length.
  checkStoredLayout(fields, 460, encodeSelectionCriteria, decoder(decodeSelectionCriteria));
}

TEST(StoredCollectionRecords, VariableDefTextsThenTwentyThreeWords) {
  using V = VariableDef;
  // The texts take 61, 61, 61 and 81 bytes and end at 264, already a multiple of four, so the
  // words follow without a gap. From there to 356 are 92 bytes, or 23 words of four; deps alone
  // takes ten of them, from 304 to 344.
  const auto fields = layout<V>({at(0, &V::label), at(61, &V::plainLabel), at(122, &V::name), at(183, &V::source),
                                 at(264, &V::refValue), at(268, &V::rangeMin), at(272, &V::rangeMax), at(276, &V::kind),
                                 at(280, &V::param), at(284, &V::ncVarId), at(288, &V::width), at(292, &V::decimals),
                                 at(296, &V::position), at(300, &V::depCount), at(304, &V::deps),
                                 at(344, &V::choiceFlag), at(348, &V::choiceStep), at(352, &V::choiceFraction)});
  checkStoredLayout(fields, 356, encodeVariableDef, decoder(decodeVariableDef));
}

// Files of the "QELsol" magic hold (day, minute), (month, hour) and (year,
// reserved) exchanged.
TEST(StoredCollectionRecords, StationHeaderInEitherDateOrder) {
  using H = StationHeader;
  // Both orders run through the same check, and the trace names the one that failed.
  for (bool sol : {false, true}) {
    SCOPED_TRACE(sol ? "exchanged date pairs" : "usual date order");
    // Each exchange stays inside one four-byte group: day and minute swap 60 and 62, month and
    // hour 64 and 66, year and reserved 68 and 70. Fields before 60 and from 72 on keep their
    // places in both orders.
    const auto fields = layout<H>(
        {at(0, &H::cruise), at(21, &H::station), at(42, &H::type), at(44, &H::lon), at(48, &H::lat),
         at(52, &H::bottomDepth), at(56, &H::deepestDepth), at(sol ? 62 : 60, &H::day), at(sol ? 60 : 62, &H::minute),
         at(sol ? 66 : 64, &H::month), at(sol ? 64 : 66, &H::hour), at(sol ? 70 : 68, &H::year),
         at(sol ? 68 : 70, &H::reserved), at(72, &H::dataOffset), at(76, &H::valueCount)});
    // The lambdas bind sol because the header's encoder and decoder take it as an extra argument.
    // Both must get the same value as the offset table: encoding one way and decoding the other
    // would read the day back as the minute.
    checkStoredLayout(
        fields, 80, [sol](const H& h, unsigned char* out, ByteOrder order) { encodeStationHeader(h, out, order, sol); },
        [sol](const unsigned char* in, ByteOrder order) { return decodeStationHeader(in, order, sol); });
  }
}

}  // namespace
}  // namespace qel
