/*
 * Adds one derived variable to a collection by asking the user for what its kind needs and filling
 * the slot behind the last variable. addDerivedVariable takes a row of the choice table,
 * identifies the inputs, asks for a parameter where there is one, then settles inputs and label
 * per kind. The variable count is raised only at the end, so a cancelled question leaves the slot
 * uncounted. Patches go their own way through addPatches, which raises the count before its dialog
 * and takes it back on cancel. Dialogs exchange values through the shared DlgParamBlock, which
 * must be filled before a dialog runs and read before the next one.
 */
#include "qelmp/collection/dialogs/add_derived_variable.h"

#include <QDialog>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "bromlet/dates.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/collection/atm_history.h"
#include "qelmp/collection/derived_var_choices.h"
#include "qelmp/collection/dialogs/composepatches.h"
#include "qelmp/collection/dialogs/defexpression.h"
#include "qelmp/collection/dialogs/reference_sets.h"
#include "qelmp/collection/dialogs/selref.h"
#include "qelmp/collection/gamma_n_package.h"
#include "qelmp/collection/macro_file.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_ids.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/collection/variable_set_key.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/selconversion.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel {
namespace {

using platform::cformat;
using platform::MessageIcon;

// One limit for macro files and expressions together, since both kinds are checked against
// macroVarCount.
constexpr int kFormulaVariables = 10;
constexpr int kDifferenceVariables = 10;
constexpr size_t kLabelLimit = 60;
constexpr char kCannotAdd[] = "Can not add derived variable!";
constexpr char kDepthRole[] = "Depth [m]";

// Created on first use, so the folders can be set at any point of the start-up. The paths are
// joined to names without a separator and therefore have to end with one.
DerivedVariableFolders& folders() {
  static DerivedVariableFolders current;
  return current;
}

void about(const std::string& caption, const std::string& text) {
  platform::showMessage(MessageIcon::Information, caption, text);
}

std::string cut(std::string text, size_t limit = kLabelLimit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// Gives the text before the first c, without c itself, or the whole text if c does not occur.
std::string upTo(const std::string& text, char c) {
  const size_t at = text.find(c);
  return at == std::string::npos ? text : text.substr(0, at);
}

// Cuts the text to size - 1 bytes and zeroes the whole field first, so the result is terminated
// and no bytes of a longer earlier text remain. size must be at least 1.
void setText(char* field, size_t size, const std::string& text) {
  const size_t n = std::min(text.size(), size - 1);
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), n);
}

// The one-line entry with caption and initial text "0": true with the
// number read, false on cancel or a text that is no number.
bool askNumber(const std::string& caption, float& value) {
  DlgParamBlock.setCaption(caption);
  DlgParamBlock.setText("0");
  smpleditDlg dialog;
  platform::prompter().runDialog(dialog);
  // The result is tested first, so a cancelled dialog leaves value as the caller set it.
  return DlgParamBlock.result == 1 && platform::csscanf(DlgParamBlock.text, "%f", &value) == 1;
}

// The fixed name under which a kind asks for its one input quantity.
const char* firstQuestion(int kind) {
  // The saturation and the partial pressure of one tracer start from the same concentration and
  // share a question, as 7 and 27 do. A null result means that the kind has no input quantity of
  // its own to ask for here.
  switch (kind) {
    case 6: return "Oxygen [umol/kg]";
    case 7: case 27: return "CFC-11 [pmol/kg]";
    case 8: case 28: return "CFC-12 [pmol/kg]";
    case 24: case 29: return "CFC-10 [pmol/kg]";
    case 25: case 30: return "CFC-113 [pmol/kg]";
    case 26: case 31: return "CH4 [nmol/kg]";
    case 9: return "Numerator";
    case 10: case 11: case 50: return "Variable";
    default: return nullptr;
  }
}

// The atmospheric history a tracer kind needs: 0..4, -1 for other kinds.
int tracerHistory(int kind) {
  // The number indexes both atmHistories and kAtmHistoryFiles, so the order must agree with them.
  // Oxygen saturation, kind 6, has a first question but needs no history.
  switch (kind) {
    case 7: case 27: return 0;
    case 8: case 28: return 1;
    case 24: case 29: return 2;
    case 25: case 30: return 3;
    case 26: case 31: return 4;
    default: return -1;
  }
}

// One such variable is the limit because the patch entries belong to the collection, not to the
// variable; a second one would share them.
bool hasPatchesVariable(const RCollection& c) {
  for (int v = c.variables().storedVarCount + 1; v <= c.variables().varCount; ++v)
    if (c.variables().vars[static_cast<size_t>(v)].kind == static_cast<int>(DerivedKind::Patches)) return true;
  return false;
}

std::vector<std::string> patchFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code overloads an unreadable folder ends the loop instead of throwing, and the
  // caller then sees an empty list.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::string lower = name;
    // Only the copy is lowered, so North.PTC is found and keeps its spelling. The unsigned char
    // parameter matters because tolower is undefined for negative values, which Latin-1 letters
    // can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".ptc") == 0) names.push_back(name);
  }
  // Directory iteration has no defined order; sorting gives the dialog a stable list.
  std::sort(names.begin(), names.end());
  return names;
}

void addPatches(RCollection& c, int choice, VariableSetKey key) {
  const DerivedVarChoice& row = DerivedVarChoices[static_cast<size_t>(choice)];
  if (hasPatchesVariable(c)) {
    about("Patches already defined!", "Delete and try again..");
    return;
  }
  std::vector<std::string> files = patchFiles(c.paths.directory);
  if (files.empty()) {
    about("Compose Patches", cformat("No %s*.ptc File(s) Found!", c.paths.directory.c_str()));
    return;
  }
  VariableSet& variables = c.variablesToWrite(key);
  const int n = variables.varCount;
  VariableDef& slot = variables.vars[static_cast<size_t>(n + 1)];
  slot = VariableDef{};
  slot.kind = row.kind;
  slot.param = 0;
  slot.position = n + 1;
  slot.width = row.width;
  slot.decimals = row.decimals;
  slot.choiceFlag = row.flag;
  slot.choiceStep = row.step;
  slot.choiceFraction = row.fraction;
  setText(slot.source, sizeof slot.source, "built-in");
  setVariableLabel(slot, "Patches", row.width, row.decimals);
  // Counted before the dialog runs, unlike in addDerivedVariable, so the collection handed over
  // already includes the new slot. Any outcome but acceptance has to restore n.
  variables.varCount = n + 1;
  DlgParamBlock.ptr1 = &c;
  DlgParamBlock.ptr2 = &slot;
  // The dialog works on these locals by pointer, so the pointers are of no use once this function
  // returns.
  DlgParamBlock.ptr3 = &files;
  DlgParamBlock.index = slot.param;
  composepatchesDlg dialog;
  if (platform::prompter().runDialog(dialog) == QDialog::Accepted && DlgParamBlock.result == 1) {
    // The index comes back as the number of patch entries in use, which is how the renumbering
    // code reads param.
    slot.param = DlgParamBlock.index;
    slot.rangeMin = 1.0e10f;
    slot.rangeMax = -1.0e10f;
    // No inputs are listed here, since the axes are named by the patch entries.
    slot.depCount = 0;
  } else {
    variables.varCount = n;
  }
}

// The time conversion of kind 48 or 49: its code and the reference date.
bool askTimeConversion(RCollection& c, const DerivedVarChoice& row, VariableDef& slot, int time, VariableSetKey key) {
  // Tries to read the conversion from the label of the time variable and asks the user only if
  // that fails. slot.position must be set beforehand, because it selects the place of the
  // reference date.
  const auto& table = timeConversionTable(row.kind == static_cast<int>(DerivedKind::TimeDayOfYear));
  std::string_view names[kTimeConversionRows];
  for (int i = 0; i < kTimeConversionRows; ++i) names[i] = table[static_cast<size_t>(i)].name;
  const VariableDef& timeVar = c.variables().vars[static_cast<size_t>(time)];
  int found = parseTimeUnits(timeVar.plainLabel, names, kTimeConversionRows);
  if (found < 0) {
    DlgParamBlock.setCaption(cformat("Conversion %s -> %s", timeVar.plainLabel, row.label));
    DlgParamBlock.ptr1 = const_cast<TimeConversionRow*>(table.data());
    DlgParamBlock.mode = kTimeConversionRows;
    DlgParamBlock.index = 0;
    selconversionDlg dialog;
    platform::prompter().runDialog(dialog);
    if (DlgParamBlock.result != 1 || DlgParamBlock.index < 0 || DlgParamBlock.index >= kTimeConversionRows)
      return false;
    found = DlgParamBlock.index;
  }
  // found is a row of the table, not a code: row 11 gives code 31, and rows 0 and 2 both give code
  // 2.
  slot.param = table[static_cast<size_t>(found)].code;
  // Written for every conversion, so a date left by an earlier variable in this slot is replaced
  // even when the code uses none.
  c.variablesToWrite(key).derived.timeReferences[static_cast<size_t>(slot.position)] =
      referenceDateFromLabel(timeVar.label, slot.param);
  return true;
}

}  // namespace

void setDerivedVariableFolders(const DerivedVariableFolders& f) { folders() = f; }

const std::array<TimeConversionRow, kTimeConversionRows>& timeConversionTable(bool dayOfYear) {
  // Both tables have the same codes in the same order and differ only in the ending of the names,
  // so a row number means the same conversion in either. They are built once, and callers may keep
  // pointers into them.
  static const auto build = [](const char* ending) {
    static constexpr struct {
      int code;
      const char* name;
    } rows[kTimeConversionRows] = {
        {2, "date as YYYYMMDD   "}, {3, "day as %Y%m%d.%f   "}, {2, "day as %Y%m%d      "},
        {4, "day as %m%d.%f     "}, {5, "day as %m%d        "}, {6, "day as .%f         "},
        {7, "month as %Y%m.%f   "}, {8, "month as %m.%f     "}, {9, "year as %Y.%f      "},
        {10, "year as %Y         "}, {11, "year as .%f        "},
        {31, "days since yyyy-mm-dd hh:mm:ss  "}, {32, "hours since yyyy-mm-dd hh:mm:ss "},
        {33, "minutes since yyyy-mm-dd hh:mm:ss "}, {34, "seconds since yyyy-mm-dd hh:mm:ss "},
    };
    std::array<TimeConversionRow, kTimeConversionRows> table{};
    for (int i = 0; i < kTimeConversionRows; ++i) {
      table[static_cast<size_t>(i)].code = rows[i].code;
      setText(table[static_cast<size_t>(i)].name, sizeof table[0].name, std::string(rows[i].name) + ending);
    }
    return table;
  };
  static const auto years = build("-> Time [yr]");
  static const auto days = build("-> Day of Year [days]");
  return dayOfYear ? days : years;
}

// Reads the start of a "since" time unit, as in "Time [days since 1950-01-01]" with code 31. Other
// codes, a label without "since" and an implausible date give a default ReferenceDate.
ReferenceDate referenceDateFromLabel(const std::string& label, int code) {
  ReferenceDate date;
  const size_t since = label.find("since");
  if (code < 31 || code > 34 || since == std::string::npos) return date;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  const std::string rest = label.substr(since + 5);
  const int read = platform::csscanf(rest.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  // Three numbers are enough: a date without a time of day leaves hour, minute and second at 0.
  if (read < 3 || month < 1 || month > 12 || day < 1 || day > 31) return date;
  date = referenceDateOf(year, month, day, hour, minute, second);
  // julday takes month, day, year, unlike the call above. A time of 12:30 adds (12 + 0.5) / 24,
  // about 0.52 of a day.
  date.instant = bromlet::julday(month, day, year) + (hour + minute / 60.0) / 24.0;
  return date;
}

void addDerivedVariable(RCollection& c, int choice) {
  // Slots count from 1, so n + 1 is still a valid place as long as n is below kMaxVariables. A
  // full list or an unknown choice returns without a message.
  if (choice < 0 || choice >= kDerivedVarChoiceCount || c.variables().varCount < 0 ||
      c.variables().varCount >= kMaxVariables)
    return;
  // Has to stay a reference: the macro loader and the expression dialog change the print format in
  // the table, and the completion step reads width and decimals afterwards.
  const DerivedVarChoice& row = DerivedVarChoices[static_cast<size_t>(choice)];
  const int k = row.kind;
  // Taken once, before the questions; the slot and the final count both build on it, so nothing in
  // between may add or delete a variable.
  const int n = c.variables().varCount;
  const std::string caption = row.label;
  if (k == static_cast<int>(DerivedKind::Patches)) return addPatches(c, choice, {});

  // 1. The kind's own input quantity.
  int first = 0;
  if (const char* name = firstQuestion(k)) {
    // Checked before the first question, so that the user does not answer several of them only to
    // learn that the history is missing.
    if (const int h = tracerHistory(k);
        h >= 0 && c.variables().derived.atmHistories[static_cast<size_t>(h)].count < 1) {
      const std::string folder = cformat("ERROR. File:\n%satmhist/", folders().include.c_str());
      about(caption, folder + kAtmHistoryFiles[static_cast<size_t>(h)] + " missing.");
      return;
    }
    if (!identifyVariable(c, k, caption, name, name, first)) return;
  }
  // 2. The standard inputs.
  int depth = 1, temperature = 2, salinity = 3;
  // An input that the row does not require keeps its default number. Freezing Temperature asks for
  // depth and salinity only, so its second input stays 2.
  if (row.needsDepth && !identifyVariable(c, k, caption, kDepthRole, kDepthRole, depth)) return;
  if (row.needsTemperature) {
    const std::string role = k == static_cast<int>(DerivedKind::InSituTemperature)
                                 ? platform::latin1FromUtf8("Pot. Temperature [°C] (any ref.)")
                                 : std::string("Temperature [C]");
    if (!identifyVariable(c, k, caption, role, role, temperature)) return;
  }
  if (row.needsSalinity && !identifyVariable(c, k, caption, "Salinity [psu]", "Salinity [psu]", salinity)) return;
  // 3. A reference pressure or an integration start.
  float parameter = 0.0f;
  // Kinds 1 to 3 ask for a reference pressure; the answer ends up in refValue, as do the
  // integration start and the ratio's limit.
  if (k >= 1 && k <= 3 && !askNumber(caption + " - Enter Ref. Press. [db]:", parameter)) return;
  if (k == static_cast<int>(DerivedKind::VerticalIntegral) && !askNumber(caption + " - Enter Integration Start [m]:", parameter))
    return;

  // 4. The slot with the standard inputs and the default label.
  VariableDef& slot = c.variablesToWrite({}).vars[static_cast<size_t>(n + 1)];
  // Clears what a deleted variable or an abandoned attempt may have left in the slot.
  slot = VariableDef{};
  slot.position = n + 1;
  slot.depCount = 3;
  slot.deps[0] = depth;
  slot.deps[1] = temperature;
  slot.deps[2] = salinity;
  setText(slot.source, sizeof slot.source, "built-in");
  std::string label = cformat("%s %s", row.label, row.unit);
  // Replaces the three standard inputs. Their order is part of the definition, since deps holds
  // bare numbers without roles, and a list must not exceed kVariableDeps; the longest here has
  // five.
  const auto setInputs = [&](std::initializer_list<int> inputs) {
    slot.depCount = static_cast<int>(inputs.size());
    int i = 0;
    for (int input : inputs) slot.deps[i++] = input;
  };
  const std::string firstLabel = first > 0 ? c.variables().vars[static_cast<size_t>(first)].label : "";

  // 5. Per kind.
  switch (k) {
    case 0: setInputs({depth}); break;
    case 1: case 2: case 3: {
      // \260: the degree sign (Latin-1), as an octal escape that cannot run into the "C".
      static constexpr const char* formats[] = {"Tpot-%d [\260C]", "Sigma-%d [kg/m~^3]", "Dyn.Ht.-%d [dyn m]"};
      // The label shows whole decibars while refValue keeps the fraction: 1000.5 for kind 2 gives
      // "Sigma-1000 [kg/m~^3]".
      label = cformat(formats[k - 1], static_cast<int>(parameter));
      break;
    }
    case 6: case 7: case 8: case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31:
      // The tracer follows the three standard inputs as the fourth.
      setInputs({depth, temperature, salinity, first});
      break;
    case 9: {
      const VariableDef& numerator = c.variables().vars[static_cast<size_t>(first)];
      int denominator = 0;
      if (!identifyVariable(c, k, cformat("%s %s/..", row.label, numerator.name), "Denominator", numerator.plainLabel,
                            denominator))
        return;
      // The limit for small denominators shares parameter with the reference pressures; the two
      // never meet, as the kinds differ.
      if (!askNumber("Denominator absolute-value limit:", parameter)) return;
      setInputs({first, denominator});
      label = cut(cformat("Ratio %s/%s", numerator.name, c.variables().vars[static_cast<size_t>(denominator)].name));
      break;
    }
    case 10:
      setInputs({depth, first});
      // Puts the new unit inside the bracket: "Oxygen [umol/kg]" becomes "d/dz Oxygen
      // [umol/kg/km]".
      label = cut("d/dz " + upTo(firstLabel, ']') + "/km]");
      break;
    case 50:
      setInputs({depth, first});
      label = cut("d~^2/dz~^2 " + upTo(firstLabel, ']') + "/km~^2]");
      break;
    case 11: {
      setInputs({depth, first});
      label = "~$\xF2~#" + upTo(firstLabel, '[') + "dz ";
      // The unit moves behind "dz" and is extended there, so "Oxygen [umol/kg]" ends in "Oxygen dz
      // [umol/kg*km]". Without a bracket the label stops after "dz ".
      if (const size_t bracket = firstLabel.find('['); bracket != std::string::npos)
        label = upTo(label + firstLabel.substr(bracket), ']') + "*km]";
      label = cut(label);
      break;
    }
    // With no inputs, these kinds are not dropped when stored variables disappear.
    case 13: case 14: case 15: case 16: case 41: case 46: setInputs({}); break;
    case 19: case 20: case 21: case 22: case 23: {
      int tco2 = 0, talk = 0;
      if (!identifyVariable(c, k, caption, "TCO2 [umol/kg]", "TCO2 [umol/kg]", tco2)) return;
      if (!identifyVariable(c, k, caption, "TALK [uequ/kg]", "TALK [uequ/kg]", talk)) return;
      setInputs({depth, temperature, salinity, tco2, talk});
      slot.param = 0;
      break;
    }
    case 40: {
      int pressure = 0;
      if (!identifyVariable(c, k, caption, "Pressure [db]", "Pressure [db]", pressure)) return;
      setInputs({pressure});
      break;
    }
    case 44:
      if (!checkGammaNPackage(c.variables().derived.neutralDensity, folders().include, 1)) return;
      label = cformat("%s ~$g~#~^n %s", row.label, row.unit);
      break;
    case 48: case 49: {
      int time = 0;
      if (!identifyVariable(c, k, caption, "Time variable...", "Time variable...", time)) return;
      // setInputs leaves param and position alone, so the conversion asked for next can fill in
      // param and use the position.
      setInputs({time});
      if (!askTimeConversion(c, row, slot, time, {})) return;
      break;
    }
    case 12: {
      if (c.variables().macroVarCount >= kFormulaVariables) {
        about(kCannotAdd, "Maximum number of 'Macro' variables reached.");
        return;
      }
      platform::FileDialogRequest request;
      request.mode = platform::FileDialogRequest::Mode::Open;
      request.caption = "Select Macro File ...";
      request.directory = folders().macros;
      request.filters = {{"Macro Files (*.mac)", "*.mac"}};
      const platform::FileDialogResult file = platform::prompter().chooseFile(request);
      if (!file.accepted || file.path.empty()) return;
      // The loader fills the slot itself, and a nonzero result abandons the variable. Its label is
      // then taken out so that it passes through the common completion below.
      if (loadMacroFile(c, file.path, slot, choice) != 0) return;
      label = slot.label;
      break;
    }
    case 45: {
      if (c.variables().macroVarCount >= kFormulaVariables) {
        about(kCannotAdd, "Maximum number of 'Macro' variables reached.");
        return;
      }
      DlgParamBlock.index = choice;
      DlgParamBlock.ptr1 = &c;
      DlgParamBlock.ptr2 = &slot;
      defexpressionDlg dialog;
      platform::prompter().runDialog(dialog);
      // The block is shared with other dialogs, so the result has to be read right after this one
      // has run.
      if (DlgParamBlock.result != 1) return;
      label = slot.label;
      break;
    }
    case 18: {
      if (c.variables().differenceVarCount >= kDifferenceVariables) {
        about(kCannotAdd, "Maximum number of 'Difference from Reference' variables reached.");
        return;
      }
      platform::FileDialogRequest request;
      request.mode = platform::FileDialogRequest::Mode::Open;
      request.caption = "Select Reference Data";
      request.directory = folders().reference;
      request.filters = {{"ExportID.txt Files (ExportID.txt)", "ExportID.txt"}};
      const platform::FileDialogResult file = platform::prompter().chooseFile(request);
      if (!file.accepted || file.path.empty()) return;
      // The chosen path goes in through text2, and the selected set comes back in text.
      DlgParamBlock.setText2(file.path);
      {
        selrefDlg dialog;
        if (dialog.setCount() == 0) return;
        platform::prompter().runDialog(dialog);
        if (DlgParamBlock.result != 1) return;
      }
      // The set is kept relative to the reference folder; one chosen
      // elsewhere keeps its full path.
      std::string chosen = DlgParamBlock.text;
      const std::string& reference = folders().reference;
      // With the reference folder "/data/ref/", the choice "/data/ref/setA/" is stored as "setA/".
      if (!reference.empty() && chosen.compare(0, reference.size(), reference) == 0) chosen.erase(0, reference.size());
      if (setupDifferenceVariable(c, reference, chosen, slot, 1) != 0) return;
      label = slot.label;
      break;
    }
    default: break;  // 4, 5, 42, 43, 47: the three standard inputs
  }

  // 10. Completion.
  setVariableLabel(slot, label, row.width, row.decimals);
  // These assignments come after the per-kind work, so whatever a loader or dialog put into the
  // same fields is replaced; refValue is 0 for kinds that asked for no number.
  slot.kind = k;
  slot.refValue = parameter;
  // A minimum above the maximum stands for a range that holds no value yet.
  slot.rangeMin = 1.0e10f;
  slot.rangeMax = -1.0e10f;
  slot.position = n + 1;
  slot.choiceFlag = row.flag;
  slot.choiceStep = row.step;
  slot.choiceFraction = row.fraction;
  // Last on purpose: from here on the slot counts as a variable, so it has to be complete.
  c.variablesToWrite({}).varCount = n + 1;
}

}  // namespace qel
