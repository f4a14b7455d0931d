#pragma once
// The fuzz targets the replay program holds (fuzz/CMakeLists.txt generates
// the table): each target's entry points under names of their own.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qel::fuzz {

struct ReplayTarget {
  const char* name;
  int (*testOneInput)(const uint8_t* data, size_t size);
  // Null for a target without LLVMFuzzerInitialize.
  int (*initialize)(int* argc, char*** argv);
};

const std::vector<ReplayTarget>& replayTargets();

}  // namespace qel::fuzz
