/*
 * Packs iso-surface variables and patch polygons into fixed-size byte records and unpacks them
 * again, field by field at fixed offsets and in the byte order the caller names. Encoder and
 * decoder of a record must agree on every offset, since the record itself does not describe its
 * layout. The older iso-surface form is only read, into the same struct as the current one.
 */
#include "qelmp/views/collection_records.h"

namespace qel {

using bromlet::RecordReader;
using bromlet::RecordWriter;

namespace {

// n must be at least 1. The last byte is overwritten, so a stored text that fills its field loses
// its final character.
void readText(RecordReader& r, int offset, char* field, size_t n) {
  r.bytes(offset, field, n);
  field[n - 1] = '\0';
}

}  // namespace

void encodeIsoSurfaceVar(const ISOSURVAR& iso, unsigned char* out, bromlet::ByteOrder order) {
  RecordWriter w(out, kIsoSurfaceVarSize, order);
  w.i32(0, iso.valid);
  w.i32(4, iso.dirty);
  w.i32(8, iso.kind);
  w.i32(12, iso.variable);
  w.i32(16, iso.surfaceVariable);
  w.f32(20, iso.isoValue);
  w.f32(24, iso.rangeMin);
  w.f32(28, iso.rangeMax);
  w.bytes(32, iso.label, sizeof iso.label);
  w.bytes(183, iso.plainLabel, sizeof iso.plainLabel);
  w.bytes(334, iso.name, sizeof iso.name);
  // The three bytes 485 to 487 behind the texts fill the record up to 488.
  for (int i = 485; i < kIsoSurfaceVarSize; ++i) w.u8(i, 0);
}

ISOSURVAR decodeIsoSurfaceVar(const unsigned char* in, bromlet::ByteOrder order) {
  RecordReader r(in, kIsoSurfaceVarSize, order);
  ISOSURVAR iso;
  iso.valid = r.i32(0);
  iso.dirty = r.i32(4);
  iso.kind = r.i32(8);
  iso.variable = r.i32(12);
  iso.surfaceVariable = r.i32(16);
  iso.isoValue = r.f32(20);
  iso.rangeMin = r.f32(24);
  iso.rangeMax = r.f32(28);
  readText(r, 32, iso.label, sizeof iso.label);
  readText(r, 183, iso.plainLabel, sizeof iso.plainLabel);
  readText(r, 334, iso.name, sizeof iso.name);
  return iso;
}

ISOSURVAR decodeOldIsoSurfaceVar(const unsigned char* in, bromlet::ByteOrder order) {
  // The old record kept kind, variables and value first and the two flags after them.
  RecordReader r(in, kOldIsoSurfaceVarSize, order);
  ISOSURVAR iso;
  iso.valid = r.i32(16);
  iso.dirty = r.i32(20);
  iso.kind = r.i32(0);
  iso.variable = r.i32(4);
  iso.surfaceVariable = r.i32(8);
  iso.isoValue = r.f32(12);
  iso.rangeMin = r.f32(208);
  iso.rangeMax = r.f32(212);
  // These lengths are the old record's, not the struct's: 24 + 61 = 85, 85 + 61 = 146, and 146 +
  // 62 = 208, where rangeMin starts.
  readText(r, 24, iso.label, 61);
  readText(r, 85, iso.plainLabel, 61);
  readText(r, 146, iso.name, 62);
  return iso;
}

void encodePatchDefinition(const PatchDefinition& p, unsigned char* out, bromlet::ByteOrder order) {
  RecordWriter w(out, kPatchDefinitionSize, order);
  w.bytes(0, p.fileName, sizeof p.fileName);
  w.bytes(61, p.xLabel, sizeof p.xLabel);
  w.bytes(122, p.yLabel, sizeof p.yLabel);
  // A filler byte behind the three texts puts the first integer at 184, a multiple of four.
  w.u8(183, 0);
  w.i32(184, p.valid);
  w.i32(188, p.xVar);
  w.i32(192, p.yVar);
  w.i32(196, p.pointCount);
  for (int i = 0; i < kPatchPoints; ++i) w.f32(200 + 4 * i, p.x[i]);
  // y starts at 280, 20 floats after x; every slot is written, whatever pointCount says.
  for (int i = 0; i < kPatchPoints; ++i) w.f32(280 + 4 * i, p.y[i]);
}

PatchDefinition decodePatchDefinition(const unsigned char* in, bromlet::ByteOrder order) {
  RecordReader r(in, kPatchDefinitionSize, order);
  PatchDefinition p;
  readText(r, 0, p.fileName, sizeof p.fileName);
  readText(r, 61, p.xLabel, sizeof p.xLabel);
  readText(r, 122, p.yLabel, sizeof p.yLabel);
  p.valid = r.i32(184);
  p.xVar = r.i32(188);
  p.yVar = r.i32(192);
  p.pointCount = r.i32(196);
  for (int i = 0; i < kPatchPoints; ++i) p.x[i] = r.f32(200 + 4 * i);
  for (int i = 0; i < kPatchPoints; ++i) p.y[i] = r.f32(280 + 4 * i);
  return p;
}

}  // namespace qel
