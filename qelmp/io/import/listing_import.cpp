// The imports of the exchange listings. A version-4 listing describes its
// variables in its header, a version-3 listing in a companion variable file;
// then one block per station: the station line, the column line (the
// variable number of each column) and one line per level of value/flag pairs
// (version 4) or values (version 3).
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/paths.h"
#include "platform/cnumeric.h"
#include "platform/number_scan.h"
#include "platform/prompter.h"
#include "platform/textfile.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/selection_criteria.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_selection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/collection_import.h"
#include "qelmp/io/import/import_state.h"
#include "qelmp/io/import/listing_readers.h"
#include "qelmp/io/import/reader_result.h"
#include "qelmp/io/import/staging.h"
#include "qelmp/io/import/whp_fields.h"

namespace qel {

namespace {

constexpr int kMaxListingLevels = 20000;
// Limits both the columns used per station and the variable numbers in the column line, because
// columnOf is indexed by variable number.
constexpr int kMaxListingColumns = 50;

// The text from the 1-based position on; empty when the line is shorter.
const char* at(const std::string& line, size_t position) {
  // Position 0 also gives the empty text, since 0 - 1 wraps to the largest size_t. The pointer is
  // good only until the line changes.
  return position - 1 < line.size() ? line.c_str() + position - 1 : "";
}

// Splits at blanks into the tokens of the line.
std::vector<std::string_view> tokens(std::string_view line) {
  // The tokens are views into the caller's line and become invalid once the next line is read into
  // the same buffer.
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t b = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // The test drops the empty token that blanks at the end of the line would otherwise produce.
    if (i > b) out.push_back(line.substr(b, i - b));
  }
  return out;
}

// 0 go on, 1 the user cancelled.
int clipQuestion(const std::string& text) {
  return platform::prompter().ask(platform::MessageIcon::Information, "QEL Data Import", text, {"&OK", "&Cancel"}, 1,
                                  1) == 0
             ? 0
             : 1;
}

// A field of the station line: its 1-based position and width (read as
// "%<width>s", "%<width>d" or "%<width>f" by its place in the line).
struct StationLineField {
  size_t position;
  int width;
  const char* reason;
};

// What tells the two listing versions apart in their station blocks.
struct ListingLayout {
  // Ordered as StationLineItem, whose values serve as indexes here. The order also decides how a
  // field is converted, so the two must change together.
  StationLineField fields[12];
  bool flags;        // level lines hold value and flag pairs (else values, every flag 1)
  bool explains;     // a wrong station line leaves its reason
  int fixedYearMin;  // years outside fixedYearMin..fixedYearMax are refused; 0: the criteria's
  int fixedYearMax;
};

// Positions count from 1: the cruise label takes characters 3 to 22 and the station label 24 to
// 43. The two zeros at the end select the year range taken from the selection criteria.
constexpr ListingLayout kQ4xLayout{{{3, 20, "cruise label"},
                                    {24, 20, "station label"},
                                    {45, 1, "station type"},
                                    {47, 2, "month"},
                                    {50, 2, "day"},
                                    {53, 4, "year"},
                                    {58, 7, "longitude"},
                                    {66, 7, "latitude"},
                                    {74, 6, "bottom depth"},
                                    {80, 6, "deepest depth"},
                                    {85, 5, "nlvls"},
                                    {91, 3, "ncols"}},
                                   true,
                                   true,
                                   0,
                                   0};

// The version-3 line has 10-character labels, so the cruise label takes characters 3 to 12. It
// carries no flags, gives no reason for a bad line and accepts the years 1900 to 2200.
constexpr ListingLayout kQ3xLayout{{{3, 10, "cruise label"},
                                    {14, 10, "station label"},
                                    {25, 1, "station type"},
                                    {27, 2, "month"},
                                    {30, 2, "day"},
                                    {33, 4, "year"},
                                    {38, 7, "longitude"},
                                    {46, 7, "latitude"},
                                    {54, 6, "bottom depth"},
                                    {60, 6, "deepest depth"},
                                    {66, 4, "nlvls"},
                                    {71, 3, "ncols"}},
                                   false,
                                   false,
                                   1900,
                                   2200};

// readStationLine relies on this order: items up to kType are words, kLon to kDeepest are floats
// and the rest are integers.
enum StationLineItem {
  kCruise,
  kStation,
  kType,
  kMonth,
  kDay,
  kYear,
  kLon,
  kLat,
  kBottom,
  kDeepest,
  kLevels,
  kColumns
};

// Reads the station line; the index of the first field that does not
// convert, or -1 when all did.
int readStationLine(const ListingLayout& layout, const std::string& line, StationHeader& h, int& nlvls, int& ncols) {
  // One row for each of kCruise, kStation and kType, wide enough for the longest label of 20
  // characters and its terminator.
  char text[3][21] = {};
  int number[12] = {};
  float real[12] = {};
  for (int k = 0; k < 12; ++k) {
    const StationLineField& f = layout.fields[k];
    // Each field starts at its own absolute position, so a short or long entry does not shift the
    // ones after it.
    platform::NumberScanner field(at(line, f.position));
    const bool read = k <= kType                     ? field.readWord(text[k], sizeof text[k], f.width)
                      : (k >= kLon && k <= kDeepest) ? field.readFloat(real[k], f.width)
                                                     : field.readInt(number[k], f.width);
    // The header and both counts are written only after all twelve fields have converted, so a
    // failure leaves the caller's values as they were. The index returned picks the field's
    // position and reason for the message.
    if (!read) return k;
  }
  setHeaderText(h.cruise, sizeof h.cruise, text[kCruise]);
  setHeaderText(h.station, sizeof h.station, text[kStation]);
  setHeaderText(h.type, sizeof h.type, text[kType]);
  h.month = static_cast<int16_t>(number[kMonth]);
  h.day = static_cast<int16_t>(number[kDay]);
  h.year = static_cast<int16_t>(std::clamp(number[kYear], -32768, 32767));
  h.lon = real[kLon];
  h.lat = real[kLat];
  h.bottomDepth = real[kBottom];
  h.deepestDepth = real[kDeepest];
  nlvls = number[kLevels];
  ncols = number[kColumns];
  return -1;
}

// > 0 bytes of the station, 0 end of file, -2 bad station or column line,
// -3 bad level line, -4 cancelled.
int readListingStation(const ListingLayout& layout, platform::LineReader& in, CollectionImport& run, RStation& st) {
  ImportState& s = run.state;
  const int nvar = std::clamp(run.variables().storedVarCount, 0, kMaxVariables);
  auto& src = s.sourceVariables;
  st.clear();
  st.header = StationHeader{};
  // Cleared for each station so that a reason given earlier cannot be shown for a later failure.
  s.readerMessage.clear();
  // Maps a variable number to its column index in the level lines. -1 marks a number the station
  // does not list; slot 0 is unused because the numbers start at 1.
  std::array<int, kMaxListingColumns + 1> columnOf;
  columnOf.fill(-1);
  // Number of collection variables filled from the file. Each takes a block of cells in the
  // station, so this number limits the levels that fit.
  int associated = 0;
  for (int v = 1; v <= nvar; ++v)
    if (assocSource(src[v]) > 0) ++associated;
  // The position reported is where the failing field starts, not the exact character at which the
  // conversion stopped.
  auto explain = [&](size_t position, const char* reason) {
    if (layout.explains)
      s.readerMessage = platform::cformat("reason: stopped at character %zu (%s).", position, reason);
  };

  int64_t bytes = 0;
  auto nextLine = [&]() {
    if (!in.next(s.lineBuffer)) return false;
    ++s.lineNumber;
    bytes += static_cast<int64_t>(s.lineBuffer.size()) + 1;
    return true;
  };
  // Only here is the end of the file a normal end. Once a station line has been read, a missing
  // line is an error.
  if (!nextLine()) return 0;
  if (s.lineBuffer.rfind("# ", 0) != 0) {
    explain(1, "not a header line");
    return kReaderBadHeaderLine;
  }
  StationHeader& h = st.header;
  int nlvls = 0, ncols = 0;
  if (const int bad = readStationLine(layout, s.lineBuffer, h, nlvls, ncols); bad >= 0) {
    explain(layout.fields[bad].position, layout.fields[bad].reason);
    return kReaderBadHeaderLine;
  }
  const SelectionCriteria& criteria = run.selection().criteria;
  // The criteria can only widen the range 0 to 9999. Criteria of 1900 to 2010 still accept every
  // year from 0 to 9999, while a yearMin of -500 lowers the limit to -500.
  const int yearMin = layout.fixedYearMin ? layout.fixedYearMin : std::min(criteria.yearMin, 0);
  const int yearMax = layout.fixedYearMin ? layout.fixedYearMax : std::max(criteria.yearMax, 9999);
  if (h.day < 1 || h.day > 31 || h.month < 1 || h.month > 12 || h.year < yearMin || h.year > yearMax) {
    platform::showMessage(platform::MessageIcon::Warning, "QEL Data Import",
                          platform::cformat("Invalid Date (mm/dd/yyyy) %d/%d/%d for Station\n\n%s %s\n\nImport will "
                                            "be aborted...",
                                            h.month, h.day, h.year, h.cruise, h.station));
    return kReaderBadHeaderLine;
  }
  // The shift comes before the range check, so -20 is tested and stored as 340.
  if (h.lon < 0.0f) h.lon += 360.0f;
  // The negated form for the latitude also refuses NaN, for which both comparisons are false.
  if (h.lon > 360.0f || !(h.lat >= -90.0f && h.lat <= 90.0f)) {
    platform::showMessage(platform::MessageIcon::Warning, "QEL Data Import",
                          platform::cformat("Invalid Position for Station\n\n%s %s\n\nImport will be aborted...",
                                            h.cruise, h.station));
    return kReaderBadHeaderLine;
  }
  if (nlvls < 0 || ncols < 0) {
    const StationLineField& f = layout.fields[nlvls < 0 ? kLevels : kColumns];
    explain(f.position, f.reason);
    return kReaderBadHeaderLine;
  }
  // levels is what will be stored; nlvls stays the number of level lines in the file, which must
  // all be read.
  int levels = nlvls;
  if (levels > kMaxListingLevels) {
    if (clipQuestion(platform::cformat("More than %d levels! Station: %s -- %s clipped.", kMaxListingLevels, h.cruise,
                                       h.station)))
      return -4;
    levels = kMaxListingLevels;
  }
  int columns = ncols;
  if (columns > kMaxListingColumns) {
    if (clipQuestion(platform::cformat("More than %d variables! Station: %s -- %s clipped.", kMaxListingColumns,
                                       h.cruise, h.station)))
      return -4;
    columns = kMaxListingColumns;
  }
  // Keeps all blocks within the station's capacity: with room for 1000 values and 3 variables,
  // 1000 / 3 - 1 = 332 levels take 996 cells. Without an associated variable nothing is stored,
  // and the division by zero is avoided.
  if (associated > 0) levels = std::min(levels, st.capacity / associated - 1);
  // Compared with the already clipped number, so the user is not asked twice about the same cut.
  // 25000 levels clipped to 20000 raise no second question, but a capacity of 15000 levels does.
  if (levels < std::min(nlvls, kMaxListingLevels) &&
      clipQuestion(platform::cformat("Station: %s -- %s truncated to first %d of %d levels..", h.cruise, h.station,
                                     levels, nlvls)))
    return -4;

  if (!nextLine()) return kReaderBadHeaderLine;
  {
    const std::vector<std::string_view> numbers = tokens(s.lineBuffer);
    // Further numbers are ignored. After clipping, only the first kMaxListingColumns columns
    // count.
    if (static_cast<int>(numbers.size()) < columns) return kReaderBadHeaderLine;
    for (int k = 0; k < columns; ++k) {
      int number = 0;
      // A column of no variable number has no place in the table: the block is refused.
      if (!whp::readInt(numbers[k], number) || number < 1 || number > kMaxListingColumns) return kReaderBadHeaderLine;
      // With the column line "4 1 7", variable 4 is in column 0, variable 1 in column 1 and
      // variable 7 in column 2. A number that occurs twice keeps its last column.
      columnOf[number] = k;
    }
  }
  int total = 0;
  for (int v = 1; v <= nvar; ++v) {
    if (assocSource(src[v]) <= 0) continue;
    // The blocks follow one another without gaps and variables without a source take no room. With
    // 10 levels and sources for variables 1 and 3, the blocks start at 0 and 10 and valueCount
    // becomes 20.
    st.start[v] = total;
    total += levels;
  }
  h.valueCount = total;
  const int perColumn = layout.flags ? 2 : 1;
  // One level's values by column, reused for each line. They are gathered first because the
  // station is filled in the order of the collection's variables, not of the columns.
  std::vector<float> rowValues(static_cast<size_t>(columns));
  std::vector<uint8_t> rowFlags(static_cast<size_t>(columns), uint8_t{kFlagUnknown});
  // Runs over all lines in the file, not just the stored levels, so that the next call starts at
  // the next station line.
  for (int i = 0; i < nlvls; ++i) {
    if (!nextLine()) return kReaderBadDataLine;
    // Levels beyond the cut are consumed unparsed, so a malformed value there does no harm.
    if (i >= levels) continue;
    const std::vector<std::string_view> t = tokens(s.lineBuffer);
    if (static_cast<int>(t.size()) < perColumn * columns) return kReaderBadDataLine;
    for (int k = 0; k < columns; ++k) {
      // Version 3 keeps this default. In version 4, column 2 has its value in token 4 and its flag
      // in token 5; in version 3 its value is token 2.
      int flag = kFlagUnknown;
      if (!whp::readFloat(t[perColumn * k], rowValues[k]) || (layout.flags && !whp::readInt(t[2 * k + 1], flag)))
        return kReaderBadDataLine;
      rowFlags[k] = static_cast<uint8_t>(flag);
    }
    for (int v = 1; v <= nvar; ++v) {
      const int a = assocSource(src[v]);
      if (a <= 0) continue;
      // Source numbers are the variable numbers of the listing, so they index columnOf directly. A
      // source above kMaxListingColumns cannot occur in a column line and counts as missing.
      const int k = a <= kMaxListingColumns ? columnOf[a] : -1;
      const size_t cell = static_cast<size_t>(st.start[v] + i);
      if (k >= 0 && rowValues[k] != bromlet::xmiss) {
        st.values[cell] = rowValues[k];
        st.flags[cell] = rowFlags[k];
        ++st.count[v];
      } else {
        // A missing value still fills its cell, so that row i of each block belongs to the same
        // level.
        st.values[cell] = bromlet::xmiss;
        st.flags[cell] = kFlagUnknown;
        // The first variable counts a level even without a value, so when it has a source its
        // count is the number of stored levels. The other counts cover only values present.
        if (v == 1) ++st.count[v];
      }
    }
  }
  run.convertImportedStation(st, nvar);
  // A version-3 listing has no flags of its own. Coming after the conversion, this also overrides
  // any flag set there.
  if (!layout.flags) std::fill_n(st.flags.begin(), h.valueCount, uint8_t{kFlagUnknown});
  s.bytesRead += bytes;
  ++s.stationsRead;
  // At least 1, because 0 tells the caller that the file has ended.
  return static_cast<int>(std::clamp<int64_t>(bytes, 1, INT32_MAX));
}

// Reads station after station of the listing into the collection; the
// last reader result.
int readListingStations(int (*read)(platform::LineReader&, CollectionImport&, RStation&), platform::LineReader& in,
                        CollectionImport& run, RStation& work) {
  int result = 0;
  // The reader's result drives the loop: positive means a station is ready in work, 0 the end of
  // the file, and a negative value a failure or a cancel. Stations stored before a failure are not
  // taken back here.
  while ((result = read(in, run, work)) > 0) {
    run.letEventsThrough();
    // A nonzero result from storing stops the run, with result still holding the positive size of
    // the last station.
    if (run.storeImportedStation(work) != 0) break;
  }
  if (isLineError(result)) run.reportImportLineError(result);
  return result;
}

}  // namespace

// Binds the layout, so that both versions have the signature readListingStations expects.
int readQ4xStation(platform::LineReader& in, CollectionImport& run, RStation& st) {
  return readListingStation(kQ4xLayout, in, run, st);
}

int readQ3xStation(platform::LineReader& in, CollectionImport& run, RStation& st) {
  return readListingStation(kQ3xLayout, in, run, st);
}

// Returns 0 when the header is complete, -1 after the message for a wrong file type, and 1 for a
// header that breaks off or does not convert. count is set only on success, though entries of vars
// may already have been written by then. The reader is left just before the first station line.
int readQ4xHeader(platform::LineReader& in, const std::string& path, VariableDef* vars, int& count,
                  std::string& type) {
  std::string line;
  if (!in.next(line) || line.compare(0, 14, "QEL4.0 Listing") != 0) {
    platform::showMessage(platform::MessageIcon::Warning, "Opening .q4x file ...",
                          "Import File is not of .q4x Format!\n\n" + path);
    return -1;
  }
  char word[200] = {};
  int stations = 0, n = 0;
  // The second line is skipped; the third holds the type from character 13 on.
  if (!in.next(line) || !in.next(line) || !platform::NumberScanner(at(line, 13)).readWord(word, sizeof word)) return 1;
  type = word;
  // The station count must convert for the header to be accepted, but its value is not used.
  if (!in.next(line) || !platform::scanInt(at(line, 13), stations)) return 1;
  if (!in.next(line) || !platform::scanInt(at(line, 13), n)) return 1;
  // The limit is checked before the loop writes vars[1..n]. The line read here separates the
  // counts from the variable lines and is skipped.
  if (n < 0 || n > kMaxVariables || !in.next(line)) return 1;
  for (int k = 1; k <= n; ++k) {
    int width = 0, decimals = 0;
    if (!in.next(line)) return 1;
    // Characters 1 to 60 hold the label and the print format follows: "8.2" means width 8 and 2
    // decimals.
    platform::NumberScanner format(at(line, 61));
    if (!format.readInt(width) || !format.literal('.') || !format.readInt(decimals)) return 1;
    std::string label = line.substr(0, 60);
    const size_t first = label.find_first_not_of(' ');
    label = first == std::string::npos ? std::string() : label.substr(first, label.find_last_not_of(' ') - first + 1);
    VariableDef& r = vars[k];
    // Large formats are cut to at most 12 characters and 4 decimals: "15.6" becomes width 12 with
    // 4 decimals.
    setVariableLabel(r, label, std::min(width, 12), std::min(decimals, 4));
    // The association starts out by position, with source k filling collection variable k.
    assocTarget(r) = -1;
    assocSource(r) = k;
  }
  // One closing line follows the variables. It makes the header n + 7 lines long, the number
  // importQ4xListing adds to the line counter.
  if (!in.next(line)) return 1;
  count = n;
  return 0;
}

// Five numbers of no use here, then the print format "width.decimals".
bool readQ3xFormat(const char* text, int& width, int& decimals) {
  platform::NumberScanner s(text);
  float ignored = 0.0f;
  // The five numbers must still convert, as the scanner reaches the format only by reading past
  // them.
  for (int i = 0; i < 5; ++i)
    if (!s.readFloat(ignored)) return false;
  return s.readInt(width) && s.literal('.') && s.readInt(decimals);
}

int readQ3xVarFile(const std::string& basePath, VariableDef* vars, int& count, std::string& type) {
  platform::LineReader in(basePath + ".var");
  std::string line;
  int n = 0, stations = 0;
  if (!in.good() || !in.next(line) || !platform::scanInt(at(line, 40), n) ||
      !platform::scanInt(at(line, 52), stations) || n < 0 || n > kMaxVariables)
    return 1;
  // The length test keeps substr from throwing on a short line. The type is in characters 29 to
  // 31.
  std::string typeField = line.size() >= 29 ? line.substr(28, 3) : std::string();
  const size_t first = typeField.find_first_not_of(' ');
  typeField = first == std::string::npos ? std::string()
                                         : typeField.substr(first, typeField.find_last_not_of(' ') - first + 1);
  for (int i = 0; i < 3; ++i)
    if (!in.next(line)) return 1;
  for (int i = 1; i <= n; ++i) {
    int k = 0, width = 0, decimals = 0;
    // The line names its own entry number k, so the entries may come in any order.
    if (!in.next(line) || !platform::scanInt(line, k) || !readQ3xFormat(at(line, 31), width, decimals)) return 1;
    // Entries stay within the table: a number outside 1..n makes the file unusable.
    if (k < 1 || k > n) return 1;
    vars[k] = VariableDef{};
    // substr would throw on a line shorter than 5 characters, but the format just read starts at
    // character 31, so the line is long enough. The label takes characters 6 to 30.
    std::string label = line.substr(5, 25);
    const size_t b = label.find_first_not_of(' ');
    label = b == std::string::npos ? std::string() : label.substr(b, label.find_last_not_of(' ') - b + 1);
    setVariableLabel(vars[k], label, width, decimals);
  }
  // Type and count are handed out only after all entries have been read, so a failure leaves both
  // unchanged.
  type = typeField;
  count = n;
  return 0;
}

void CollectionImport::importQ4xListing(const std::string& path, int interactive, RStation& work) {
  // Once this has succeeded, each way out must go through abandonImport or finishImport.
  if (beginImport(&path, &path, 0, cmd::ImportQ4xListing) == 0) return;
  platform::LineReader in(path);
  std::string type;
  if (readQ4xHeader(in, path, state.sourceVariables.data(), state.sourceVariableCount, type) != 0) {
    abandonImport();
    return;
  }
  state.lineNumber = state.sourceVariableCount + 7;
  state.mode = kImportAddReplace;
  state.checkExisting = 1;
  if (!askImportOptions(cmd::ImportQ4xListing, interactive)) {
    abandonImport();
    return;
  }
  // Goes on with the reader that took in the header, which now stands at the first station line.
  readListingStations(readQ4xStation, in, *this, work);
  finishImport(interactive);
}

void CollectionImport::importQ3xListing(const std::string& path, RStation& work) {
  platform::FileDialogRequest request;
  request.mode = platform::FileDialogRequest::Mode::Open;
  request.caption = "Specify Source Collection of " + path;
  // Suggests the variable file with the listing's own name in the listing's directory; the user
  // may choose another.
  request.fileName = withExtension(path, ".var");
  request.directory = bromlet::splitPath(path).drive + bromlet::splitPath(path).dir;
  request.filters = {{"Q3X .var Files (*.var)", "*.var"}};
  const platform::FileDialogResult chosen = platform::prompter().chooseFile(request);
  // Leaving the dialog ends the import before beginImport, so there is nothing to abandon.
  if (!chosen.accepted || chosen.path.empty()) return;
  if (beginImport(&path, &path, 0, cmd::ImportQ3xListing) == 0) return;
  std::string type;
  // The extension is removed because readQ3xVarFile appends ".var" itself.
  if (readQ3xVarFile(withExtension(chosen.path, ""), state.sourceVariables.data(), state.sourceVariableCount, type) !=
      0) {
    abandonImport();
    return;
  }
  state.mode = kImportAddReplace;
  state.checkExisting = 1;
  if (!askImportOptions(cmd::ImportQ3xListing, 1)) {
    abandonImport();
    return;
  }
  // The listing has no header of its own, so a fresh reader starts directly at the first station
  // line.
  platform::LineReader in(path);
  readListingStations(readQ3xStation, in, *this, work);
  finishImport(1);
}

}  // namespace qel
