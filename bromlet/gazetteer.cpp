// Loading and releasing gazetteers.
#include "bromlet/gazetteer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/textfile.h"

namespace bromlet {

namespace {

constexpr char kMagic[] = "% GZT01";
constexpr int kPiecePointLimit = 32767;
// Feature lines follow this many lines of the file.
constexpr long kHeaderLines = 10;

// Swapping with an empty temporary frees the memory at once, where clear() would keep the capacity
// of a large gazetteer.
template <typename T>
void release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

// With no colon, find returns npos and substr keeps the whole line, so "% GZT01" and "%
// GZT01:Lakes" both match.
bool magicLine(const std::string& line) { return line.substr(0, line.find(':')) == kMagic; }

bool anyType(const char* filter) { return filter[0] == '\0' || std::strcmp(filter, "<any>") == 0; }

// The start is stored as an offset because store may reallocate as it grows. With 5 bytes held,
// "lake" gets offset 5 and the store ends at 10 bytes, NUL included.
void appendText(std::vector<char>& store, std::vector<int32_t>& offsets, const char* text) {
  offsets.push_back(static_cast<int32_t>(store.size()));
  store.insert(store.end(), text, text + std::strlen(text) + 1);
}

// Parses one feature line into gz; false when it breaks a limit or a piece
// is cut short (the load then fails as a whole).
bool addFeature(Gazetteer* gz, std::string& line) {
  if (line.size() >= static_cast<size_t>(kGazetteerLineBytes)) return false;
  // As many fields as the line has: most lines have a few, and the table is
  // made for every line.
  const int fieldCount = static_cast<int>(std::count(line.begin(), line.end(), ';')) + 1;
  // Checked before the pointer table is allocated, so 1499 separators is the most a line may have.
  if (fieldCount > kGazetteerMaxFields) return false;
  std::vector<char*> fields(static_cast<size_t>(fieldCount));
  const int nf = BreakLine(line.data(), ";", fields.data(), fieldCount);
  char empty[1] = {'\0'};
  char* name = nf > 0 ? fields[0] : empty;
  char* type = nf > 1 ? fields[1] : empty;
  mystrlwr(name);
  mystrlwr(type);

  // The pieces are collected in locals first, so a line rejected below has added nothing to gz and
  // its parallel arrays stay in step.
  std::vector<int16_t> lengths;
  std::vector<float> lons, lats;
  int at = 2;
  int count = 0;
  // Ends at the first field that is not a number, or when the fields run out; what follows on the
  // line is ignored. A count of 0 is a valid, empty piece.
  while (at < nf && qel::platform::csscanf(fields[at], "%d", &count) == 1) {
    // This range check must precede 2 * count, which a huge count would overflow, and the
    // narrowing to int16_t below.
    if (count < 0 || count > kPiecePointLimit || lengths.size() == kGazetteerMaxPieces) return false;
    ++at;
    // For "lake;water;2;10;50;11;51" there are 7 fields and at is 3 here, so the 4 left are just
    // enough for 2 points.
    if (nf - at < 2 * count) return false;
    for (int k = 0; k < count; ++k, at += 2) {
      float lo = 0, la = 0;
      if (qel::platform::csscanf(fields[at], "%g", &lo) != 1 || qel::platform::csscanf(fields[at + 1], "%g", &la) != 1)
        return false;
      lons.push_back(lo);
      lats.push_back(la);
    }
    lengths.push_back(static_cast<int16_t>(count));
  }

  // Both starts are taken before lon, lat and pieces grow; taken later, they would point past this
  // feature's data.
  gz->firstPoint.push_back(static_cast<int32_t>(gz->lon.size()));
  gz->pieceEntry.push_back(static_cast<int32_t>(gz->pieces.size()));
  appendText(gz->names, gz->nameOffset, name);
  appendText(gz->types, gz->typeOffset, type);
  const bool nameOk = gz->nameFilter[0] == '\0' || std::strstr(name, gz->nameFilter);
  const bool typeOk = anyType(gz->typeFilter) || std::strstr(type, gz->typeFilter);
  // A feature that fails a filter is still stored, with 0 here, so feature numbers do not depend
  // on the filters.
  gz->selected.push_back(nameOk && typeOk ? 1 : 0);
  gz->pieces.push_back(static_cast<int16_t>(lengths.size()));
  gz->pieces.insert(gz->pieces.end(), lengths.begin(), lengths.end());
  gz->lon.insert(gz->lon.end(), lons.begin(), lons.end());
  gz->lat.insert(gz->lat.end(), lats.begin(), lats.end());
  return true;
}

long countLines(const char* path) {
  qel::platform::LineReader reader{std::string(path)};
  if (!reader.good()) return -1;
  std::string line;
  while (reader.next(line)) {
  }
  return reader.lineNumber();
}

// Reads the features of the file into gz; false when the file fails.
bool readFeatures(const char* path, Gazetteer* gz) {
  // An unreadable file gives -1 - 10 = -11 and fails the next test; a file of 12 lines gives 2
  // features.
  const long wanted = countLines(path) - kHeaderLines;
  if (wanted < 1) return false;
  qel::platform::LineReader reader{std::string(path)};
  std::string line;
  if (!reader.good() || !reader.next(line) || !magicLine(line)) return false;
  bool header = false;
  while (!header && reader.next(line)) header = line.find("Feature;") != std::string::npos;
  // The second next() consumes the line after the column header, so the loop starts on the first
  // feature.
  if (!header || !reader.next(line)) return false;
  for (long k = 0; k < wanted && reader.next(line); ++k) {
    if (!addFeature(gz, line)) return false;
  }
  return true;
}

}  // namespace

// path must not point at gz->path, because GazetteerFree empties that buffer before path is read.
int GazetteerLoad(const char* path, Gazetteer* gz) {
  if (!gz) return 0;
  GazetteerFree(gz);
  if (!path || std::strlen(path) >= sizeof gz->path) return 0;
  bool ok = false;
  try {
    ok = readFeatures(path, gz);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  // Covers a file whose lines ran out before any feature, which readFeatures reports as true, and
  // frees whatever a failed load had already appended.
  if (!ok || gz->selected.empty()) {
    GazetteerFree(gz);
    return 0;
  }
  gz->featureCount = static_cast<int32_t>(gz->selected.size());
  gz->markCount = 0;
  // Set only after success, so a non-empty path means that a gazetteer is loaded.
  std::snprintf(gz->path, sizeof gz->path, "%s", path);
  return gz->featureCount;
}

void GazetteerFree(Gazetteer* gz) {
  if (!gz) return;
  release(gz->names);
  release(gz->types);
  release(gz->markFeature);
  release(gz->selected);
  release(gz->markX);
  release(gz->markY);
  release(gz->pieces);
  release(gz->nameOffset);
  release(gz->typeOffset);
  release(gz->firstPoint);
  release(gz->pieceEntry);
  release(gz->lon);
  release(gz->lat);
  // With a count of 0, GazetteerDrawFeature turns down every feature number instead of indexing
  // the released arrays.
  gz->featureCount = 0;
  gz->markCount = 0;
  gz->path[0] = '\0';
}

}  // namespace bromlet
