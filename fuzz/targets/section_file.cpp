// Section files (.sec): a name line, a header of coordinate kind, width,
// point count, bathymetry source and colour, then the spine points. A file
// read is loaded again on two map domains (the longitude vote) and written
// back.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/support/fuzz_support.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/model/view_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qel;
  fuzz::startCase();
  const std::string path = fuzz::writeScratchFile("s.sec", std::string_view(reinterpret_cast<const char*>(data), size));
  auto section = std::make_unique<SectionDefinition>();
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return 0;
  const int read = sectionRecordIO(file, kSectionRead, *section);
  std::fclose(file);
  if (read != 0) return 0;
  MapSettings map;
  for (const auto& [lonMin, lonMax] : {std::pair{-180.0f, 180.0f}, std::pair{150.0f, 210.0f}}) {
    map.lonMin = lonMin;
    map.lonMax = lonMax;
    map.latMin = -90.0f;
    map.latMax = 90.0f;
    std::snprintf(section->path, sizeof section->path, "%s", (fuzz::scratchDir() + "s").c_str());
    bool opened = false;
    loadSectionFile(*section, map, opened);
  }
  writeSectionFile(fuzz::scratchDir() + "back.sec", *section);
  return 0;
}
