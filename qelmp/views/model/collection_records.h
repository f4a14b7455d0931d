#pragma once
// Byte layouts of the collection's records that configuration files store
// raw: iso-surface variables (current and older form) and patch polygons.
#include "bromlet/byteorder.h"
#include "bromlet/record_fields.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/patch_definition.h"

namespace qel {

inline constexpr int kIsoSurfaceVarSize = 488;
inline constexpr int kOldIsoSurfaceVarSize = 216;
inline constexpr int kPatchDefinitionSize = 360;

// The stored layouts, field after field.
inline constexpr auto isoSurfaceVarFields = [](auto& iso, auto& v) {
  v(iso.valid);
  v(iso.dirty);
  v(iso.kind);
  v(iso.variable);
  v(iso.surfaceVariable);
  v(iso.isoValue);
  v(iso.rangeMin);
  v(iso.rangeMax);
  v.text(iso.label);
  v.text(iso.plainLabel);
  v.text(iso.name);
  v.pad(3);
};
// The older record kept kind, variables and value first, the two flags after
// them, shorter texts and the range last.
inline constexpr auto oldIsoSurfaceVarFields = [](auto& iso, auto& v) {
  v(iso.kind);
  v(iso.variable);
  v(iso.surfaceVariable);
  v(iso.isoValue);
  v(iso.valid);
  v(iso.dirty);
  v.text(iso.label, 61);
  v.text(iso.plainLabel, 61);
  v.text(iso.name, 62);
  v(iso.rangeMin);
  v(iso.rangeMax);
};
inline constexpr auto patchDefinitionFields = [](auto& p, auto& v) {
  v.text(p.fileName);
  v.text(p.xLabel);
  v.text(p.yLabel);
  v.pad(1);
  v(p.valid);
  v(p.xVar);
  v(p.yVar);
  v(p.pointCount);
  v(p.x);
  v(p.y);
};

void encodeIsoSurfaceVar(const ISOSURVAR& iso, unsigned char* out, bromlet::ByteOrder order);
ISOSURVAR decodeIsoSurfaceVar(const unsigned char* in, bromlet::ByteOrder order);
// The 216-byte form of configuration versions before 28.
ISOSURVAR decodeOldIsoSurfaceVar(const unsigned char* in, bromlet::ByteOrder order);

void encodePatchDefinition(const PatchDefinition& patch, unsigned char* out, bromlet::ByteOrder order);
PatchDefinition decodePatchDefinition(const unsigned char* in, bromlet::ByteOrder order);

}  // namespace qel
