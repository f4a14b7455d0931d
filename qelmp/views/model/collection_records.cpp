/*
 * Binds each record type to its field list and stored size, leaving the byte work to the shared
 * record templates. The older iso-surface form can only be read; writing uses the current one.
 */
#include "qelmp/views/model/collection_records.h"

namespace qel {

using bromlet::decodeRecord;
using bromlet::encodeFields;
using bromlet::storedSize;

// A field added or resized in a list without its size constant stops the build here, before files
// with shifted records can be written.
static_assert(storedSize<ISOSURVAR>(isoSurfaceVarFields) == kIsoSurfaceVarSize);
static_assert(storedSize<ISOSURVAR>(oldIsoSurfaceVarFields) == kOldIsoSurfaceVarSize);
static_assert(storedSize<PatchDefinition>(patchDefinitionFields) == kPatchDefinitionSize);

void encodeIsoSurfaceVar(const ISOSURVAR& iso, unsigned char* out, bromlet::ByteOrder order) {
  encodeFields(isoSurfaceVarFields, iso, out, kIsoSurfaceVarSize, order);
}

ISOSURVAR decodeIsoSurfaceVar(const unsigned char* in, bromlet::ByteOrder order) {
  return decodeRecord<ISOSURVAR>(isoSurfaceVarFields, in, kIsoSurfaceVarSize, order);
}

// Fills the same struct as the current form, so callers need not tell them apart afterwards.
ISOSURVAR decodeOldIsoSurfaceVar(const unsigned char* in, bromlet::ByteOrder order) {
  return decodeRecord<ISOSURVAR>(oldIsoSurfaceVarFields, in, kOldIsoSurfaceVarSize, order);
}

void encodePatchDefinition(const PatchDefinition& p, unsigned char* out, bromlet::ByteOrder order) {
  encodeFields(patchDefinitionFields, p, out, kPatchDefinitionSize, order);
}

PatchDefinition decodePatchDefinition(const unsigned char* in, bromlet::ByteOrder order) {
  return decodeRecord<PatchDefinition>(patchDefinitionFields, in, kPatchDefinitionSize, order);
}

}  // namespace qel
