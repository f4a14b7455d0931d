// Creating a collection: its variables from a default list, a template file
// or a list given by the user, then its first variable file and log line.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "bromlet/paths.h"
#include "bromlet/strings.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "qelmp/collection/collection_dialogs.h"
#include "qelmp/collection/collection_importer.h"
#include "qelmp/collection/default_variable_lists.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/run_status.h"

namespace qel {

namespace fs = std::filesystem;

namespace {

constexpr char kCreateCaption[] = "Create Collection";

// Variables of a default source; false for codes that are not default lists.
bool defaultVariables(int code, VariableDef* vars, int32_t& count) {
  // The lists count in a local, so an unknown code leaves the caller's count as it was.
  int n = 0;
  switch (code) {
    case kSourceWhpBottle: setWhpBottleVariables(vars, &n); break;
    case kSourceWoa94: setHydrographicVariables(vars, &n); break;
    case kSourceWod: setWodDefaultVariables(vars, &n); break;
    case kSourceCurrentMeter: setCurrentMeterVariables(vars, &n); break;
    case kSourceSeaLevel: setSeaLevelVariables(vars, &n); break;
    case kSourceSurfaceVelocity: setDrifterVariables(vars, &n); break;
    case kSourceAdcp: setAdcpVariables(vars, &n); break;
    // The CTD list is the bottle list cut to its first four: depth, temperature, salinity and
    // oxygen. Records 5 to 39 remain in the array but lie beyond the count.
    case kSourceWhpCtd:
      setWhpBottleVariables(vars, &n);
      n = 4;
      break;
    // The drifter list has nine variables. The count is cut to 7 and record 7, until then the
    // longitude error, becomes pressure, printed 7 wide without decimals; records 8 and 9 lie
    // beyond the count.
    case kSourceSubsurfaceFloat:
      setDrifterVariables(vars, &n);
      n = 7;
      setVariableLabel(vars[7], "Pressure [dbar]", 7, 0);
      break;
    default: return false;
  }
  count = n;
  return true;
}

std::string lowered(std::string s) {
  // The parameter is unsigned char because tolower is undefined for the negative values that plain
  // char can give for bytes above 127.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

// The last step shared by the default, list, template and manual ways. Type and variables must be
// set before it. Returns 0 on success; when the variable file cannot be written it stops before
// the log line.
int RCollection::finishCreation() {
  std::error_code ec;
  // A leftover .idv file would describe stations of an earlier collection of this name. A missing
  // one is no error, so ec is not looked at.
  fs::remove(paths.basePath + ".idv", ec);
  stationCount = 0;
  if (writeVarFile(paths.basePath) != 0) return 1;
  appendLog("CREATE");
  // Reading the file back loads the collection from what is on disk, and a file that cannot be
  // read fails the creation although it and the log line exist by then.
  return readVarFile(paths.basePath, kCreateCaption) == 0 ? 0 : 1;
}

// Unlike finishCreation it logs before writing, does not read the file back and returns the result
// of writeVarFile itself. The variables are those already in memory.
int RCollection::initNewCollection() {
  std::error_code ec;
  fs::remove(paths.basePath + ".idv", ec);
  stationCount = 0;
  appendLog("CREATE");
  return writeVarFile(paths.basePath);
}

// A code without a default list gives 1 before a file is touched, though type and station count
// are already reset.
int RCollection::createCollectionFromDefaults(int code) {
  type = "HYD";
  stationCount = 0;
  if (!defaultVariables(code, variables_.vars.data(), variables_.storedVarCount)) return 1;
  // varCount starts equal to storedVarCount, here as in the other ways of creating a collection.
  variables_.varCount = variables_.storedVarCount;
  return finishCreation();
}

// The list is numbered from 1 like the collection's own: list[0] is ignored and list must reach up
// to list[count]. A count out of range is refused before anything changes.
int RCollection::createCollectionWithVariables(const VariableDef* list, int count) {
  if (count < 0 || count > kMaxVariables) return 1;
  type = "HYD";
  stationCount = 0;
  for (int v = 1; v <= count; ++v) variables_.vars[v] = list[v];
  variables_.storedVarCount = variables_.varCount = count;
  return finishCreation();
}

// Fills the variable list, and the type where the template gives one. The three results let the
// caller stay silent after a cancel and warn after a failure.
int RCollection::variablesFromTemplate(const std::string& path) {
  // Lower case serves only the comparison with the endings; files are opened by the path as given.
  const std::string lower = lowered(path);
  const char* kinds[] = {".var", ".q4x", ".txt"};
  const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                 [&](const char* ending) { return lower.find(ending) != std::string::npos; });
  if (kind == std::end(kinds)) return kTemplateRead;  // no template: the list the collection holds
  int count = 0;
  if (*kind == kinds[0]) {
    char base[bromlet::kPathCapacity] = {};
    std::snprintf(base, sizeof base, "%s", path.c_str());
    bromlet::rmext(base);
    // The importer gets the first try at a .var file. If there is none, or it does not recognise
    // the file, the current format is tried below.
    if (importer_ && importer_->readQ3xVarFile(base, variables_.vars.data(), count, type) == 0) {
      variables_.storedVarCount = variables_.varCount = count;
      return kTemplateRead;
    }
    // A current variable file: only its variables and type are taken.
    RCollection source(host_, current_);
    // The file is parsed into a separate collection, so a failed parse returns before anything is
    // taken from it.
    if (source.parseVarFile(path, kCreateCaption) != 0) return kTemplateFailed;
    for (int v = 1; v <= source.variables().storedVarCount; ++v) variables_.vars[v] = source.variables().vars[v];
    variables_.storedVarCount = variables_.varCount = source.variables().storedVarCount;
    type = source.type;
    return kTemplateRead;
  }
  // From here on the template is a listing or a spreadsheet, which only the importer can read; a
  // current .var file works without it.
  if (!importer_) {
    platform::showMessage(platform::MessageIcon::Warning, kCreateCaption,
                          "Reading listings and spreadsheets is not available in this version of the program.");
    return kTemplateFailed;
  }
  if (*kind == kinds[1]) {
    // Opened and closed at once, just to learn whether the path is a regular file that can be read
    // before the importer gets it.
    std::FILE* probe = platform::openRegularStream(path, "r");
    if (!probe) return kTemplateFailed;
    std::fclose(probe);
    if (importer_->readQ4xHeader(path, variables_.vars.data(), count, type) != 0) return kTemplateFailed;
    variables_.storedVarCount = variables_.varCount = count;
    return kTemplateRead;
  }
  // A spreadsheet: its set-up leaves the column variables in the list of the
  // collection, which is not open while it is created.
  const int columns = importer_->prepareSpreadsheetImport(*this, path, 0);
  // The cancel value is tested first. After that a positive column count is success, and 0 or
  // another negative value is a failure.
  return columns == kSpreadsheetSetUpCancelled ? kTemplateCancelled : columns > 0 ? kTemplateRead : kTemplateFailed;
}

int RCollection::createCollectionFromTemplate(const std::string& templatePath) {
  // A starting value: a template that carries a type replaces it in variablesFromTemplate.
  type = "HYD";
  stationCount = 0;
  const int read = variablesFromTemplate(templatePath);
  // The user who cancelled the template's set-up has been told nothing wrong.
  if (read == kTemplateCancelled) return 1;
  if (read == kTemplateFailed) {
    platform::showMessage(platform::MessageIcon::Warning, "Template usage failed ...",
                          "Make sure file format of " + templatePath +
                              " is valid\nand file is currently not in use by another application!");
    return 1;
  }
  // A file of another kind reads no template, and a template may name no
  // variable: neither makes a collection that can hold anything.
  if (variables_.storedVarCount < 1) {
    platform::showMessage(platform::MessageIcon::Warning, "Template usage failed ...",
                          "The template\n\n" + templatePath +
                              "\n\ngives no variables, and a collection needs at least one.\n\nChoose a collection "
                              "(.var), a spreadsheet (.txt) or a listing (.q4x) whose header names the variables.\n\n"
                              "The collection is not created.");
    return 1;
  }
  return finishCreation();
}

// Asks where the variables come from and follows one of three ways: edited by hand, read from a
// template, or a default list. Returns 0 when the collection exists and 1 otherwise, a cancelled
// dialog included.
int RCollection::createCollection() {
  if (!dialogs_) {
    platform::showMessage(platform::MessageIcon::Warning, "Create " + paths.basePath,
                          "The variables of a new collection cannot be chosen in this version of the program.");
    return 1;
  }
  type = "HYD";
  stationCount = 0;
  const std::string path = paths.basePath;
  const int code = dialogs_->chooseVariableSource("Create " + paths.basePath);
  if (code == kSourceManual) {
    // Three variables to start from, set before defineVariables so that its dialog has a list to
    // change.
    setVariableLabel(variables_.vars[1], "Depth [m]", 8, 2);
    // The literal is split after the degree sign because a hex escape takes in every hex digit
    // that follows, and the C would become part of it.
    setVariableLabel(variables_.vars[2],
                     "Temperature [\xB0"
                     "C]",
                     8, 2);
    setVariableLabel(variables_.vars[3], "Salinity [psu]", 8, 3);
    variables_.storedVarCount = variables_.varCount = 3;
    RunStatus& status = host_.runStatus();
    // A list given up leaves the status bar saying what it said.
    const std::string shown = status.statusText();
    status.setStatusText("Define Collection Variables");
    paths.setBasePath(path);
    if (!dialogs_->defineVariables(*this)) {
      status.setStatusText(shown);
      return 1;
    }
    // The user may accept the dialog with an emptied list, so the count is checked again.
    if (variables_.storedVarCount < 1) {
      platform::showMessage(platform::MessageIcon::Warning, "Create " + paths.basePath,
                            "A collection needs at least one variable!\n\nThe collection is not created.");
      status.setStatusText(shown);
      return 1;
    }
    variables_.varCount = variables_.storedVarCount;
    return finishCreation();
  }
  if (code == kSourceTemplate) {
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogRequest::Mode::Open;
    request.caption = "Select Template for " + paths.basePath + " ...";
    request.directory = paths.directory;
    request.filters = {{"Collection Files (*.var)", "*.var"},
                       {"QEL SpreadSheet Files (*.txt)", "*.txt"},
                       {"q4x Files (*.q4x)", "*.q4x"}};
    const platform::FileDialogResult chosen = platform::prompter().chooseFile(request);
    // Leaving the file dialog creates nothing and needs no message.
    if (!chosen.accepted || chosen.path.empty()) return 1;
    return createCollectionFromTemplate(chosen.path);
  }
  // Whatever is neither manual nor template lands here, and a code without a list comes back as 1.
  return createCollectionFromDefaults(code);
}

}  // namespace qel
