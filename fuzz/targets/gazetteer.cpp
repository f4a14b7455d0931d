// Gazetteer files: loaded with and without filters, the features marked
// over the whole globe and over a domain west of 0 (without a device), and
// each walked as the host redraws a highlighted one.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "bromlet/gazetteer.h"
#include "bromlet/projection.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/library_case.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::string path =
      fuzz::writeScratchFile("features.gzt", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::startLibraryCase();
  bromlet::proj = bromlet::MapProjection{};
  bromlet::Gazetteer gz;
  std::snprintf(gz.typeFilter, sizeof gz.typeFilter, "<any>");
  std::snprintf(gz.nameFilter, sizeof gz.nameFilter, "deep");
  bromlet::GazetteerLoad(path.c_str(), &gz);
  gz.nameFilter[0] = '\0';
  const int n = bromlet::GazetteerLoad(path.c_str(), &gz);
  gz.markerSize = 1.5f;
  bromlet::GazetteerMarkFeatures(nullptr, &gz, 0, 360, -90, 90);
  bromlet::GazetteerMarkFeatures(nullptr, &gz, -180, 180, -30, 30);
  for (int f = 0; f < n; ++f) bromlet::GazetteerDrawFeature(nullptr, f, &gz, -60, 40, -30, 30, 1);
  bromlet::GazetteerFree(&gz);
  return 0;
}
