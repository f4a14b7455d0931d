/*
 * Converts a section definition to and from its text form. A load runs from loadSectionFile
 * through sectionRecordIO to readSection, which parses into a copy, so the caller's spine and
 * header values are replaced only once the whole file has been understood; the spine is then moved
 * toward the map's longitudes. Both ways of writing take their text from sectionText, so they
 * produce the same format. The file is located through section.path, not through the name, so the
 * path has to be filled in before a load.
 */
#include "qelmp/views/sections/section_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "bromlet/paths.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/regular_file.h"
#include "platform/textfile.h"
#include "qelmp/collection/collection_paths.h"
#include "qelmp/collection/user_file.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_settings.h"

namespace qel {
namespace {

// Zero-fills the whole field first, so the copy always ends in a NUL and nothing of a longer old
// text remains. Text beyond capacity - 1 bytes is cut. The source must not lie inside the field,
// since it would be wiped before it is copied.
void copySectionField(char* field, size_t capacity, const char* text) {
  std::memset(field, 0, capacity);
  std::memcpy(field, text, strnlen(text, capacity - 1));
}

constexpr size_t kSectionLineCapacity = 200;  // 199 characters and the NUL
constexpr int kSectionHeaderFields = 5;

// The next line without its line end, cut to 199 characters; false at the
// end of the file.
bool readSectionLine(platform::LineReader& reader, char* line) {
  std::string text;
  if (!reader.next(text)) return false;
  copySectionField(line, kSectionLineCapacity, text.c_str());
  return true;
}

// The header line; false with fewer than three fields.
bool readSectionHeader(char* line, SectionDefinition& s) {
  char* fields[kSectionHeaderFields] = {};
  const int n = bromlet::BreakLine(line, " ", fields, kSectionHeaderFields);
  if (n < 3) return false;
  platform::csscanf(fields[0], "%d", &s.coordinateKind);
  platform::csscanf(fields[1], "%f", &s.width);
  platform::csscanf(fields[2], "%d", &s.pointCount);
  // Defaults for the two optional fields, set before they are parsed: a header of three fields
  // keeps both, one of four keeps only the colour.
  s.bathymetrySource = 0;
  s.colour = 8;
  if (n > 3) platform::csscanf(fields[3], "%d", &s.bathymetrySource);
  if (n > 4) platform::csscanf(fields[4], "%d", &s.colour);
  // A kind the program does not know is plotted by distance; a spine of
  // more points than the record holds is not a section of this program.
  if (s.coordinateKind < 0 || s.coordinateKind > 2) s.coordinateKind = 0;
  // A negative count becomes an empty spine, while one above kSectionPoints refuses the file,
  // because readSection would otherwise write past the end of the points array.
  if (s.pointCount < 0) s.pointCount = 0;
  return s.pointCount <= kSectionPoints;
}

// The name line is optional and recognised by its leading '>'; without it s.name stays as the
// caller left it, and the first line is taken as the header. A missing or malformed point line
// fails the whole read, possibly with s half filled, so callers pass a record they can discard.
bool readSection(std::FILE* file, SectionDefinition& s) {
  platform::LineReader reader(file);
  char line[kSectionLineCapacity];
  if (!readSectionLine(reader, line)) return false;
  if (line[0] == '>') {
    copySectionField(s.name, sizeof s.name, line + 1);
    if (!readSectionLine(reader, line)) return false;
  }
  if (!readSectionHeader(line, s)) return false;
  for (int k = 0; k < s.pointCount; ++k) {
    float lon = 0.0f, lat = 0.0f;
    if (!readSectionLine(reader, line) || platform::csscanf(line, "%f %f", &lon, &lat) != 2) return false;
    s.points[k].lon = lon;
    s.points[k].lat = lat;
  }
  return true;
}

// Both limits count as inside.
bool inSpineRange(float v, float lo, float hi) { return v >= lo && v <= hi; }

}  // namespace

std::string sectionText(const SectionDefinition& s) {
  std::string text = ">";
  text.append(s.name, strnlen(s.name, sizeof s.name));
  text += '\n';
  text += platform::cformat("%d %f %d %d %d\n", s.coordinateKind, static_cast<double>(s.width), s.pointCount,
                            s.bathymetrySource, s.colour);
  const int n = std::clamp(s.pointCount, 0, kSectionPoints);
  for (int k = 0; k < n; ++k)
    text += platform::cformat("%f %f \n", static_cast<double>(s.points[k].lon), static_cast<double>(s.points[k].lat));
  return text;
}

bool writeSectionFile(const std::string& path, const SectionDefinition& section) {
  return writeUserFile(path, sectionText(section));
}

int sectionRecordIO(std::FILE* file, int mode, SectionDefinition& section) {
  if (!file) return 1;
  if (mode == kSectionWrite) {
    std::fputs(sectionText(section).c_str(), file);
    return 0;
  }
  if (mode != kSectionRead) return 1;
  // Read into a copy, so that a broken file changes nothing.
  auto read = std::make_unique<SectionDefinition>(section);
  // The copy starts from the caller's section, so members the file does not hold, such as the
  // path, survive the assignment below.
  if (!readSection(file, *read)) return 1;
  section = *read;
  return 0;
}

std::string sectionFileName(const SectionDefinition& section) {
  return std::string(section.path, strnlen(section.path, sizeof section.path)) + ".sec";
}

// Counts, for the points within the map's latitudes, how many fit its longitudes unmoved, 360
// degrees west and 360 degrees east. On a map from -180 to 180, a point at 200 fits only as -160,
// so it counts for west.
int shiftSpineTowardDomain(SectionDefinition& s, const MapSettings& m) {
  const int n = std::clamp(s.pointCount, 0, kSectionPoints);
  int kept = 0, west = 0, east = 0;
  for (int k = 0; k < n; ++k) {
    const SectionPoint& p = s.points[k];
    if (!inSpineRange(p.lat, m.latMin, m.latMax)) continue;
    kept += inSpineRange(p.lon, m.lonMin, m.lonMax);
    west += inSpineRange(p.lon - 360.0f, m.lonMin, m.lonMax);
    east += inSpineRange(p.lon + 360.0f, m.lonMin, m.lonMax);
  }
  // Staying put must beat both moves outright; a tie goes to a move. If no point fits in any
  // position, the shift stays 0 and 0 is returned.
  if (kept > std::max(west, east)) return kept;
  float shift = 0.0f;
  int count = 0;
  if (west > east || (west == east && west > 0)) {
    shift = -360.0f;
    count = west;
  } else if (east > 0) {
    shift = 360.0f;
    count = east;
  }
  // The points outside the map's latitudes move too, which keeps the shape of the spine.
  for (int k = 0; k < n; ++k) s.points[k].lon += shift;
  return count;
}

// False with opened true has two meanings: the file could not be parsed and the section is as
// before, or it was loaded but no spine point lies in the map domain, and the section already
// holds the new definition.
bool loadSectionFile(SectionDefinition& section, const MapSettings& map, bool& opened) {
  std::FILE* file = platform::openRegularStream(sectionFileName(section), "r");
  opened = file != nullptr;
  if (!file) return false;
  const std::string name(section.name, strnlen(section.name, sizeof section.name));
  // Cleared so that a file without a name line yields an unnamed section; the old name is put back
  // if the read fails.
  section.name[0] = '\0';
  const bool read = sectionRecordIO(file, kSectionRead, section) == 0;
  std::fclose(file);
  if (!read) {
    copySectionField(section.name, sizeof section.name, name.c_str());
    return false;
  }
  return shiftSpineTowardDomain(section, map) > 0;
}

void makeSectionFilePath(SectionDefinition& section, CollectionPaths& paths) {
  if (section.name[0] == '\0') {
    copySectionField(section.path, sizeof section.path, paths.basePath.c_str());
    return;
  }
  paths.sectionDir = paths.configDir;
  // The file name is made valid in a copy, so the section keeps its name as the user sees it.
  char name[sizeof section.name];
  copySectionField(name, sizeof name, section.name);
  bromlet::ValidateFileName(name);
  copySectionField(section.path, sizeof section.path, (paths.configDir + name).c_str());
}

}  // namespace qel
