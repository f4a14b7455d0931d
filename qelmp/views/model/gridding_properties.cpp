/*
 * Resets gridding settings and converts them and contour levels to and from their stored bytes.
 * The encoder and decoder of a record share one field list, so both sides keep the same order and
 * size.
 */
#include "qelmp/views/model/gridding_properties.h"

namespace qel {

// The defaults are the member initialisers in the header, levelCount 0 included.
void setDefaultGridding(GriddingProperties& record) { record = GriddingProperties{}; }

// Twelve fields of 4 bytes make 48.
static_assert(bromlet::storedSize<GriddingProperties>(griddingPropertiesFields) == kGriddingPropertiesSize);
static_assert(bromlet::storedSize<ContourLevelDef>(contourLevelDefFields) == kContourLevelDefSize);

void encodeGriddingProperties(const GriddingProperties& g, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::encodeFields(griddingPropertiesFields, g, out, kGriddingPropertiesSize, order);
}

GriddingProperties decodeGriddingProperties(const unsigned char* in, bromlet::ByteOrder order) {
  return bromlet::decodeRecord<GriddingProperties>(griddingPropertiesFields, in, kGriddingPropertiesSize, order);
}

void encodeContourLevelDef(const ContourLevelDef& c, unsigned char* out, bromlet::ByteOrder order) {
  bromlet::encodeFields(contourLevelDefFields, c, out, kContourLevelDefSize, order);
}

ContourLevelDef decodeContourLevelDef(const unsigned char* in, bromlet::ByteOrder order) {
  return bromlet::decodeRecord<ContourLevelDef>(contourLevelDefFields, in, kContourLevelDefSize, order);
}

}  // namespace qel
