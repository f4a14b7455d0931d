/*
 * Computes velocities between neighbouring usable stations of the section and writes them as a
 * tab-separated sheet, with a log beside it. The log is opened first; then depth, temperature and
 * salinity are identified, stations with poor coverage dropped, the reference level asked for and
 * the pairs run through. The column count settled at the start has to be the same for the header,
 * the calculation and the data lines, or labels and values shift apart. Log text gathers in one
 * string, which every exit after the log is open writes out.
 */
#include "qelmp/io/export/geostrophic_export.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "bromlet/constants.h"
#include "bromlet/paths.h"
#include "platform/cnumeric.h"
#include "platform/files.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/gvrefleveldlg.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/collection/meta_conversions.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/common/run_status.h"
#include "qelmp/io/export/export_support.h"
#include "qelmp/io/export/spreadsheet_fields.h"
#include "qelmp/views/sections/geostrophic_pairs.h"
#include "qelmp/views/sections/section_file.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

using platform::cformat;

constexpr int kCruiseCellChars = 20;
// Four label and flag pairs, in the order of the four rows that pairLines writes after the
// variables. The text closes the header line, so it starts without a tab and ends with the
// newline.
const char* const kResultLabels =
    "Geostr. Vel. [cm/s]\tQF\tGeostr. Vel. (north comp.) [cm/s]\tQF\tGeostr. Vel. (east comp.) [cm/s]\tQF\t"
    "Area [10~^6 m~^2]\tQF\n";

struct PairVariables {
  int depth = 0, temperature = 0, salinity = 0;
  int columns = 0;  // variables 1..columns in the sheet
};

// Stops at the first variable that is not identified; v is then only partly filled and must not be
// used.
bool identifyPairVariables(RCollection& c, PairVariables& v) {
  constexpr char kContext[] = "Geostr. Vel.";
  if (!identifyVariable(c, 0, kContext, "Depth [m]", "Depth [m]", v.depth) ||
      !identifyVariable(c, 0, kContext, "Temperature [C]", "Temperature [C]", v.temperature) ||
      !identifyVariable(c, 0, kContext, "Salinity [psu]", "Salinity [psu]", v.salinity))
    return false;
  // Depth may be numbered above the stored variables, so the range is stretched to reach it: with
  // 10 stored variables and depth as 12, columns is 12 and variable 11 comes along, if
  // kMaxPairVariables allows.
  v.columns = std::min(std::max(c.variables().storedVarCount, v.depth), kMaxPairVariables);
  return true;
}

std::string sheetHeader(const RCollection& c, int columns) {
  std::string line;
  for (const char* label : MetaVariableLabels) line += std::string(label) + "\t";
  for (int v = 1; v <= columns; ++v) line += cformat("%s\tQF\t", c.variables().vars[static_cast<size_t>(v)].label);
  return line + kResultLabels;
}

// Rows are counted from 1: with 12 columns, rows 1 to 12 are the variables and 13 to 16 the
// results. Each cell brings its own leading tab and the fixed flag 1. A pair without levels gives
// an empty text.
std::string pairLines(const PairResult& pair, const std::string& cruise, int columns) {
  const std::string head = exporting::spreadsheetStationFields(cruise, pair.header);
  std::string text;
  for (int j = 0; j < pair.levelCount; ++j) {
    text += head;
    for (int r = 1; r <= columns + 4; ++r) {
      text += '\t';
      platform::appendFloat(text, pair.levels.row(r)[j]);
      text += "\t1";
    }
    text += "\n";
  }
  return text;
}

// The stations of the section with good temperature and salinity coverage;
// the others are listed in messages.
std::vector<int> usableStations(RCollection& c, RStation& work, const PairVariables& v, std::string& messages) {
  std::vector<int> listed;
  PickedStations& picked = c.currentStation().picked();
  for (int k = 1; k <= picked.count(); ++k) {
    SelListEntry e;
    if (picked.read(k, e)) listed.push_back(e.station);
  }
  std::vector<int> usable;
  int rejected = 0;
  for (int n : listed) {
    // The coverage tests run only after a successful read (0), since otherwise work does not hold
    // station n.
    const bool read = c.readStation(n, &work, 1) == 0;
    if (read && work.hasGoodCoverage(v.depth, v.temperature, bromlet::xmiss, 1) &&
        work.hasGoodCoverage(v.depth, v.salinity, bromlet::xmiss, 1)) {
      usable.push_back(n);
      continue;
    }
    // The header is read separately because the station itself may have failed to read. The
    // running number rises only when a line is really added.
    StationHeader h;
    if (c.readStationHeader(n, &h, nullptr) == 0) messages += cformat("%d: %s %s\n", ++rejected, h.cruise, h.station);
  }
  return usable;
}

// The folder name is appended directly, so the collection's directory has to end with a separator.
void copySectionFile(const RCollection& c, const SectionDefinition& section) {
  const std::string source = sectionFileName(section);
  const bromlet::PathParts parts = bromlet::splitPath(source);
  platform::copyFile(source, c.paths.directory + kGeostrophicResults + "/" + parts.base + parts.ext, false);
}

}  // namespace

GeostrophicExportResult exportGeostrophicVelocities(RCollection& c, const ViewModel& model, const std::string& file,
                                                    RStation& station) {
  GeostrophicExportResult result;
  const bromlet::PathParts parts = bromlet::splitPath(file);
  const std::string cruise = parts.base.substr(0, kCruiseCellChars);
  // For a sheet "/data/sec1.txt" this gives "/data/sec1.msg".
  result.messagesFile = parts.drive + parts.dir + parts.base + ".msg";
  exporting::ExportFile messagesFile(result.messagesFile);
  if (!messagesFile.open()) {
    platform::showMessage(platform::MessageIcon::Information, kGeostrophicCaption,
                          "Could not Open Messages File!\n\nAborting ...");
    return result;
  }
  std::string messages = "Stations rejected because of insufficient hydrographic data...\n";
  // Captures by reference, so the log holds whatever messages contains at the moment of the call.
  // It also commits the file, so it is called once per run, after the last message is added.
  const auto stop = [&] {
    messagesFile.write(messages);
    messagesFile.commit();
    return result;
  };
  exporting::ExportScope scope(c);
  scope.reloadAtEnd();
  PairVariables vars;
  if (!identifyPairVariables(c, vars)) return stop();
  c.setVariablesToLoad(0, nullptr, nullptr);
  const std::vector<int> usable = usableStations(c, station, vars, messages);
  // Each pair needs two stations; n usable ones give n - 1 pairs.
  if (usable.size() < 2) {
    platform::showMessage(platform::MessageIcon::Information, kGeostrophicCaption,
                          "Less than 2 Stations with Sufficient Data!\n\nAborting ...");
    return stop();
  }
  // The dialog talks through this shared block: the collection goes in by ptr1, and the result,
  // variable and value are copied out as soon as it closes.
  DlgParamBlock.ptr1 = &c;
  gvreflevelDlg reference;
  platform::prompter().runDialog(reference);
  if (DlgParamBlock.result != 1) return stop();
  const int referenceVar = DlgParamBlock.index;
  const float referenceValue = DlgParamBlock.fval1;

  CollectionHost& host = c.host();
  host.runStatus().startProgress(std::string(kGeostrophicCaption) + exporting::kEscAborts);
  exporting::ExportFile sheet(file);
  // Stays false when the sheet cannot be opened as well as when its commit fails, so one message
  // below serves both.
  bool written = false;
  if (sheet.open()) {
    sheet.write(sheetHeader(c, vars.columns));
    messages += "\nCalculating...\n";
    auto pair = std::make_unique<PairResult>();
    const int n = static_cast<int>(usable.size());
    EventPacer events(host, n, kStationStepsPerLook);
    // Neighbours in the usable list form the pairs, so a rejected station is bridged: from 1, 2, 3
    // with 2 rejected comes the pair 1 and 3.
    for (int k = 0; k + 1 < n; ++k) {
      events.step(k);
      calcPairVelocities(c, station, usable[static_cast<size_t>(k)], usable[static_cast<size_t>(k) + 1],
                         vars.columns, vars.depth, vars.temperature, vars.salinity, referenceVar, referenceValue,
                         model.map, *pair, messages);
      sheet.write(pairLines(*pair, cruise, vars.columns));
    }
    written = sheet.commit();
  }
  // The return value is not needed here, as calculated is only set further down.
  stop();
  // A sheet that could not be written is no success to report.
  if (!written)
    platform::showMessage(platform::MessageIcon::Information, kGeostrophicCaption,
                          "Could not Write Station-Pair File\n\n" + file + "\n\nAborting ...");
  result.calculated = written;
  copySectionFile(c, model.section);
  host.runStatus().endProgress();
  return result;
}

}  // namespace qel
