#pragma once
// What keeps a station's header record from being used. The counts come
// from a file and decide how many bytes are read into the station buffers.
// Found without building a message: a pass over every header needs only
// the verdict.
#include <cstdint>

#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"

namespace qel {

struct RecordFault {
  enum Kind { None, ValueCount, NegativeOffset, NegativeSamples, VariableCount, BlockMismatch } kind = None;
  int first = 0, second = 0, third = 0;
};

inline RecordFault findRecordFault(const StationHeader& h, const int16_t* counts, int storedVarCount) {
  if (h.valueCount < 0 || h.valueCount > kStationCapacity) return {RecordFault::ValueCount, h.valueCount};
  if (h.dataOffset < 0) return {RecordFault::NegativeOffset};
  if (!counts) return {};
  const int samples = counts[1];
  if (samples < 0) return {RecordFault::NegativeSamples};
  int blocks = 1;
  for (int v = 2; v <= storedVarCount; ++v) {
    if (counts[v] < 0 || counts[v] > samples) return {RecordFault::VariableCount, v, counts[v]};
    if (counts[v] > 0) ++blocks;
  }
  if (int64_t{samples} * blocks != h.valueCount) return {RecordFault::BlockMismatch, h.valueCount, samples, blocks};
  return {};
}

}  // namespace qel
