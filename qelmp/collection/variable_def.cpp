#include "qelmp/collection/variable_def.h"

#include <cstring>

#include "bromlet/strings.h"

namespace qel {

using bromlet::ByteOrder;

void encodeVariableDef(const VariableDef& d, unsigned char* out, ByteOrder order) {
  namespace o = vardef_offset;
  bromlet::RecordWriter w(out, kVariableDefSize, order);
  w.bytes(o::label, d.label, sizeof d.label);
  w.bytes(o::plainLabel, d.plainLabel, sizeof d.plainLabel);
  w.bytes(o::name, d.name, sizeof d.name);
  w.bytes(o::source, d.source, sizeof d.source);
  w.f32(o::refValue, d.refValue);
  w.f32(o::rangeMin, d.rangeMin);
  w.f32(o::rangeMax, d.rangeMax);
  w.i32(o::kind, d.kind);
  w.i32(o::param, d.param);
  w.i32(o::ncVarId, d.ncVarId);
  w.i32(o::width, d.width);
  w.i32(o::decimals, d.decimals);
  w.i32(o::position, d.position);
  w.i32(o::depCount, d.depCount);
  for (int i = 0; i < kVariableDeps; ++i) w.i32(o::deps + 4 * i, d.deps[i]);
  w.i32(o::choiceFlag, d.choiceFlag);
  w.f32(o::choiceStep, d.choiceStep);
  w.f32(o::choiceFraction, d.choiceFraction);
}

VariableDef decodeVariableDef(const unsigned char* in, ByteOrder order) {
  namespace o = vardef_offset;
  bromlet::RecordReader r(in, kVariableDefSize, order);
  VariableDef d;
  r.bytes(o::label, d.label, sizeof d.label);
  r.bytes(o::plainLabel, d.plainLabel, sizeof d.plainLabel);
  r.bytes(o::name, d.name, sizeof d.name);
  r.bytes(o::source, d.source, sizeof d.source);
  // Text fields keep their terminator even when a file filled them up.
  d.label[60] = d.plainLabel[60] = d.name[60] = d.source[80] = '\0';
  d.refValue = r.f32(o::refValue);
  d.rangeMin = r.f32(o::rangeMin);
  d.rangeMax = r.f32(o::rangeMax);
  d.kind = r.i32(o::kind);
  d.param = r.i32(o::param);
  d.ncVarId = r.i32(o::ncVarId);
  d.width = r.i32(o::width);
  d.decimals = r.i32(o::decimals);
  d.position = r.i32(o::position);
  d.depCount = r.i32(o::depCount);
  for (int i = 0; i < kVariableDeps; ++i) d.deps[i] = r.i32(o::deps + 4 * i);
  d.choiceFlag = r.i32(o::choiceFlag);
  d.choiceStep = r.f32(o::choiceStep);
  d.choiceFraction = r.f32(o::choiceFraction);
  return d;
}

void labelToVarName(VariableDef& def) {
  const size_t n = strnlen(def.label, sizeof def.label - 1);
  size_t out = 0;
  for (size_t i = 0; i < n;) {
    if (def.label[i] == '~') {
      if (def.label[i + 1] == '$' && def.label[i + 2] == 'm') {
        def.plainLabel[out++] = 'u';
        i += 3;
      } else {
        i += def.label[i + 1] ? 2 : 1;
      }
    } else {
      def.plainLabel[out++] = def.label[i++];
    }
  }
  def.plainLabel[out] = '\0';
  if (static_cast<unsigned char>(def.plainLabel[0]) == 0xF2) def.plainLabel[0] = static_cast<char>(0xA6);

  char work[sizeof def.label];
  std::memcpy(work, def.label, sizeof work);
  work[sizeof work - 1] = '\0';
  if (char* bracket = std::strchr(work, '[')) *bracket = '\0';
  const char* trimmed = bromlet::Tstrip(work);
  std::strncpy(def.name, trimmed, sizeof def.name - 1);
  def.name[sizeof def.name - 1] = '\0';
}

void setVariableLabel(VariableDef& def, std::string_view label, int width, int decimals) {
  const size_t n = std::min(label.size(), sizeof def.label - 1);
  std::memcpy(def.label, label.data(), n);
  std::memset(def.label + n, 0, sizeof def.label - n);
  def.width = width;
  def.decimals = decimals;
  labelToVarName(def);
}

}  // namespace qel
