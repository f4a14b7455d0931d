#pragma once
// Records of configuration versions before 29 that the current model keeps
// in another form: the old station-map records with their built-in layer
// lists, and the annotation block of versions 21 to 25.
#include <cstddef>

#include "bromlet/byteorder.h"
#include "qelmp/views/model/byte_stream.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"

namespace qel {

inline constexpr int kOldAnnotationSize = 332;

// Bytes of the map block of a version (the 452-byte record from 29 on).
size_t storedMapRecordSize(int version);

// Fills the map record and layer sets from an old map record of the
// version (19..28) in the given byte order. viewMode is the file's.
void upgradeOldMapRecord(const unsigned char* record, size_t size, int version, int viewMode,
                         bromlet::ByteOrder order, MapSettings& map, MapLayerSets& layers);

// Replaces the table's objects by the annotations of the old block; a short
// block or a full table ends it without an error.
void readOldAnnotationBlock(ByteSource& in, GObjectTable& table);

}  // namespace qel
