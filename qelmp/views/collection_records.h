#pragma once
// Byte layouts of the collection's records that configuration files store
// raw: iso-surface variables (current and older form) and patch polygons.
#include "bromlet/byteorder.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/patch_definition.h"

namespace qel {

inline constexpr int kIsoSurfaceVarSize = 488;
inline constexpr int kOldIsoSurfaceVarSize = 216;
inline constexpr int kPatchDefinitionSize = 360;

void encodeIsoSurfaceVar(const ISOSURVAR& iso, unsigned char* out, bromlet::ByteOrder order);
ISOSURVAR decodeIsoSurfaceVar(const unsigned char* in, bromlet::ByteOrder order);
// The 216-byte form of configuration versions before 28.
ISOSURVAR decodeOldIsoSurfaceVar(const unsigned char* in, bromlet::ByteOrder order);

void encodePatchDefinition(const PatchDefinition& patch, unsigned char* out, bromlet::ByteOrder order);
PatchDefinition decodePatchDefinition(const unsigned char* in, bromlet::ByteOrder order);

}  // namespace qel
