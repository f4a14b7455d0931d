// The exchange listings: the version-4 listing (.q4x, values and flags under
// a self-describing header) and the version-3 listing (.q3x, values only,
// with a companion variable file beside it).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "bromlet/constants.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/io/export/export_support.h"
#include "qelmp/io/export/exports.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// What differs between the two listings, so that one routine can write both. The strings are
// printf formats: their placeholders must match the arguments passed in appendBlock and
// exportListing in number, order and type.
struct ListingFormat {
  int version;
  const char* caption;
  const char* notice;
  const char* stationLine;
  const char* columnNumber;
};

// The column number is 15 wide to stand over a blank, a value of 12 characters, a blank and a
// one-digit flag.
constexpr ListingFormat kQ4x{4, "Exporting data to .q4x file ...", "%d Stations Exported to .q4x File\n\n%s",
                             "# %-20s %20s %1s %2d/%2d/%4d %7.3f %7.3f %5d %5d%5d %3d\n", "%15d"};
// Without flags a column is 13 wide, a blank and 12 characters. Cruise and station names are cut
// to 10 characters here, while version 4 only pads them to 20.
constexpr ListingFormat kQ3x{3, "Exporting data to .q3x file ...", "%d Stations Exported to .q3x File\n\n%s",
                             "# %-10.10s %10.10s %1s %2d/%2d/%4d %7.3f %7.3f %5d %5d %4d %3d\n", "%13d"};

// Nstat is the length of the valid-station list, as the header is written before any station is
// read. A variable of width 8 with 2 decimals ends its line with " 8.2"; an empty line closes the
// header.
std::string q4xHeader(const RCollection& c, const std::string& file, const std::vector<int>& chosen) {
  std::string text = "QEL4.0 Listing\n";
  text += " File Name: " + fs::path(file).filename().string() + "\n";
  text += platform::cformat("      Type: %3s\n", c.type.c_str());
  text += platform::cformat("     Nstat: %-8d\n", c.selection.validCount);
  text += platform::cformat(" Variables: %-2d\n\n", static_cast<int>(chosen.size()));
  for (int v : chosen)
    text += platform::cformat("%-60s%2d.%1d\n", c.variables().vars[v].label, c.variables().vars[v].width,
                              c.variables().vars[v].decimals);
  text += "\n";
  return text;
}

// The variables are numbered by their place in chosen, the same numbers that head the columns of
// the listing. The range and tic values are fixed, not taken from the data. The file name is cut
// to 8 characters and a label to 24, which leaves at least one blank after it.
std::string q3xVariableFile(const RCollection& c, const std::string& file, const std::vector<int>& chosen) {
  std::string text = platform::cformat("Collection: %-8.8s  Type: %-3s  Nvar: %3d  Nstat: %5d\n",
                                       fs::path(file).filename().string().c_str(), c.type.c_str(),
                                       static_cast<int>(chosen.size()), 0);
  text += "------------........--------...--------...---------.....\n";
  text += "No.  Variable                 Min     Max     Start   Tic     Ltic    Form\n";
  text += ".+---.-----------------------+.------+.------+.------+.------+.------+-.+-+\n";
  int k = 0;
  for (int v : chosen)
    text += platform::cformat("%2d   %-25.24s%8.1f%8.1f%8.1f%8.2f%8.2f%3d.%1i\n", ++k, c.variables().vars[v].label, 0.0,
                              1.0, 0.0, 1.0, 1.0, c.variables().vars[v].width, c.variables().vars[v].decimals);
  return text;
}

// A collection's own variable file must never be replaced by a companion.
bool belongsToCollection(const std::string& varPath) {
  // For "a.var" this looks for "a.hob" in the same directory. The error code keeps a failed lookup
  // from throwing; it then counts as not found.
  std::error_code ec;
  return fs::exists(fs::path(varPath).replace_extension(".hob"), ec);
}

// Appends the block of one station; nothing when it has no column.
void appendBlock(std::string& out, const ListingFormat& format, const RStation& st, const std::vector<int>& chosen) {
  // A variable is present in the station when its start is not negative. With variables 1, 4 and 7
  // chosen and 4 absent, columns becomes 1 and 3, so a column keeps its number from station to
  // station.
  std::vector<int> columns;  // positions among the chosen variables, 1-based
  for (size_t k = 0; k < chosen.size(); ++k)
    if (st.start[chosen[k]] >= 0) columns.push_back(static_cast<int>(k) + 1);
  if (columns.empty()) return;
  const StationHeader& h = st.header;
  const int samples = st.count[1];
  // The line announces how many sample lines and columns follow, so both counts must agree with
  // the loops below. A longitude of -30.5 is written as 329.500 and a depth of 4321.7 as 4321.
  out += platform::cformat(format.stationLine, h.cruise, h.station, h.type, h.month, h.day, h.year,
                           exporting::eastLongitude(h.lon), static_cast<double>(h.lat),
                           exporting::truncatedDepth(h.bottomDepth), exporting::truncatedDepth(h.deepestDepth),
                           samples, static_cast<int>(columns.size()));
  char cell[64];
  for (int k : columns) {
    platform::csnprintf(cell, sizeof cell, format.columnNumber, k);
    out += cell;
  }
  out += '\n';
  // Each value in its 12 characters with every digit the station holds it
  // with (seven significant digits lose those of a time in days).
  for (int i = 0; i < samples; ++i) {
    for (int k : columns) {
      // Back from the 1-based column number to the variable number.
      const int v = chosen[static_cast<size_t>(k) - 1];
      const float value = st.getValue(v, i, bromlet::xmiss);
      out += ' ';
      platform::appendFloat(out, value, 12);
      if (format.version == 4) {
        // A missing value, or a stored flag above kFlagBad, is written as kFlagUnknown; other
        // flags go out unchanged.
        const uint8_t stored = st.getFlag(v, i);
        out += ' ';
        platform::appendInt(out, value == bromlet::xmiss || stored > kFlagBad ? int{kFlagUnknown} : int{stored});
      }
    }
    out += '\n';
  }
}

int exportListing(RCollection& c, const std::string& file, RStation* station, const ListingFormat& format) {
  if (!exporting::mayExportStation(c, station)) return 0;
  // Has to stand before the variable choice, which changes the load flags, so that a cancelled
  // choice also gets them restored.
  exporting::ExportScope scope(c);
  const std::optional<std::vector<int>> choice = exporting::chooseLoadedVariables(c);
  if (!choice) return 0;
  const std::vector<int>& chosen = *choice;

  const std::string varPath = fs::path(file).replace_extension(".var").string();
  if (format.version == 3) {
    // Checked before either file is opened, so a refusal leaves the disk as it was.
    if (belongsToCollection(varPath)) {
      platform::showMessage(platform::MessageIcon::Warning, format.caption,
                            varPath + " is the variable file of a collection and is not replaced.\n\n"
                                      "Choose another name for the .q3x listing.");
      return 0;
    }
    exporting::ExportFile companion(varPath);
    if (companion.open()) {
      companion.write(q3xVariableFile(c, file, chosen));
      companion.commit();
    }
  }
  exporting::ExportFile out(file);
  // From here on, every return has the current station read again when scope ends.
  scope.reloadAtEnd();
  // A listing that cannot be made is not told; what stands at its name and
  // is refused is.
  if (!out.open()) {
    if (out.refusedWhatIsThere())
      platform::showMessage(platform::MessageIcon::Warning, format.caption,
                            exporting::notWrittenText(file, out.cause()));
    return 0;
  }
  // Version 3 has no header of its own; its variables are described in the companion file.
  if (format.version == 4) out.write(q4xHeader(c, file, chosen));
  // A version-4 listing writes every value with its own flag.
  const int qualityLimit = format.version == 4 ? 8 : c.selection.criteria.qualityLimit;
  std::string block;
  // Has to exist before the loop, because the message for an unreadable station is drawn from it
  // afterwards.
  RCollection::DamagePass damage(c);
  std::optional<StationListEntry> unread;
  // The body never ends the loop itself, so stopped can only mean a station that could not be
  // read, and unread is then filled.
  const exporting::StationLoopResult run = exporting::forEachExportedStation(
      c, format.caption, exporting::kAbortFileQuestion, station, qualityLimit, unread, [&](const RStation& read) {
        block.clear();
        appendBlock(block, format, read, chosen);
        out.write(block);
        return true;
      });
  // The commit is tried only after a complete run; an abort or an unreadable station skips it, and
  // the target keeps its former content.
  if (run.aborted || run.stopped || !out.commit()) {
    out.discard();
    // The companion was committed before the loop, so discarding the listing does not take it
    // away.
    if (format.version == 3) {
      std::error_code ec;
      fs::remove(varPath, ec);
    }
    // The user knows of an abort, so only failures are reported. After an abort the count of
    // entries processed is returned although no listing was written; after a failure it is 0.
    if (!run.aborted)
      platform::showMessage(
          platform::MessageIcon::Warning, format.caption,
          exporting::notWrittenText(file, run.stopped ? exporting::unreadStationText(damage, *unread) : out.cause()));
    return run.aborted ? run.processed : 0;
  }
  platform::showMessage(platform::MessageIcon::None, format.caption,
                        platform::cformat(format.notice, c.selection.validCount, file.c_str()));
  return run.processed;
}

}  // namespace

int exportQ4xListing(RCollection& c, const std::string& file, RStation* station) {
  return exportListing(c, file, station, kQ4x);
}

int exportQ3xListing(RCollection& c, const std::string& file, RStation* station) {
  return exportListing(c, file, station, kQ3x);
}

}  // namespace qel
