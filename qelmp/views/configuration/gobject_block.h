#pragma once
// The graphics-object table as one block of the binary configuration file:
// a count, then per object its type, its raw body and, for paths and symbol
// sets, the x and y point arrays.
#include "bromlet/byteorder.h"
#include "qelmp/views/model/byte_stream.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/view_model.h"

namespace qel {

inline constexpr int kAnnotationBodySize = 312, kSymbolBodySize = 48, kPathBodySize = 52, kSymbolSetBodySize = 324,
                     kLegendSetBodySize = 148, kUnitArrowBodySize = 156;

// skipAuto 1 leaves out the automatic objects (axis annotations, unit
// arrows). Returns 0.
int writeGObjectsBinary(ByteSink& out, const GObjectTable& table, int skipAuto);

// Replaces the table's objects by the block's. version is the configuration
// format number (26..31); legend positions of versions before 30 are
// converted with the parent windows of the given view mode. 0 when read, 1
// at the first failure (the objects read until then stay).
int readGObjectsBinary(ByteSource& in, int version, GObjectTable& table, const ViewModel& model, int mode);

// The raw bodies, exposed for their layout tests.
void encodeAnnotationBody(const GOAnnotation& a, unsigned char* out, bromlet::ByteOrder order);
GOAnnotation decodeAnnotationBody(const unsigned char* in, bromlet::ByteOrder order);

}  // namespace qel
