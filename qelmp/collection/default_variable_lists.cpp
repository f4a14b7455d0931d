/*
 * Holds the built-in variable lists as tables of label, width and decimals. Each public function
 * hands its table to fill, which writes the records from 1 on and reports how many there are. The
 * arrays are not checked for size: the caller must provide record 0 as well, so the longest list
 * needs 40 records. The order of the entries matters, because collection creation shortens two of
 * the lists by position.
 */
#include "qelmp/collection/default_variable_lists.h"

#include <initializer_list>

namespace qel {
namespace {

struct Entry {
  const char* label;
  int width;
  int decimals;
};

// The parts are joined in the order given and the numbering runs on across them. The count is
// stored once, after the last record.
void fill(VariableDef* vars, int* count, std::initializer_list<std::initializer_list<Entry>> parts) {
  int v = 0;
  for (const auto& entries : parts) {
    for (const Entry& e : entries) {
      ++v;
      // The record is reset first, so nothing of a variable that stood there before survives
      // beside the new label and format.
      vars[v] = VariableDef{};
      setVariableLabel(vars[v], e.label, e.width, e.decimals);
    }
  }
  *count = v;
}

// Labels are Latin-1: "\xB0" is the degree sign.
#define DEG "\xB0"

}  // namespace

// The hydrographic set, which the World Ocean Database set extends.
constexpr std::initializer_list<Entry> kHydrographic = {
    {"Depth [m]", 6, 0},
    {"Temperature [" DEG "C]", 7, 2},
    {"Salinity [psu]", 7, 3},
    {"Oxygen [ml/l]", 7, 2},
    {"Phosphate [~$m~#mol/l]", 7, 2},
    {"Silicate [~$m~#mol/l]", 7, 1},
    {"Nitrate [~$m~#mol/l]", 7, 1}};

// The extra braces make a list of one part, the form fill expects.
void setHydrographicVariables(VariableDef* vars, int* count) { fill(vars, count, {kHydrographic}); }

// The shared hydrographic part takes records 1 to 7, so nitrite becomes 8 and the last entry 15. A
// variable added to the shared part moves all of these up.
void setWodDefaultVariables(VariableDef* vars, int* count) {
  fill(vars, count,
       {kHydrographic,
        {{"Nitrite [~$m~#mol/l]", 7, 1},
         {"pH []", 7, 3},
         {"Chlorophyll [~$m~#g/l]", 7, 2},
         {"Plankton/Biomass []", 7, 2},
         {"Alkalinity [meq/l]", 7, 3},
         {"NO2+NO3 [~$m~#mol/l]", 7, 1},
         {"pCO~_2 [~$m~#atm]", 7, 1},
         {"tCO~_2 [mmol/l]", 7, 3}}});
}

// The first four entries are also the CTD default, which keeps just those. A new variable placed
// among them would change that list too.
void setWhpBottleVariables(VariableDef* vars, int* count) {
  fill(vars, count,
       {{{"DEPTH [M]", 6, 0},          {"TEMPERATURE [" DEG "C]", 7, 2}, {"SALNTY [PSS-78]", 7, 3},
        {"OXYGEN [UMOL/KG]", 7, 0},   {"PHSPHT [UMOL/KG]", 7, 2},       {"SILCAT [UMOL/KG]", 7, 1},
        {"NITRAT [UMOL/KG]", 7, 1},   {"NITRIT [UMOL/KG]", 6, 1},       {"CFC-11 [PMOL/KG]", 8, 3},
        {"CFC-12 [PMOL/KG]", 8, 3},   {"CCL4 [PMOL/KG]", 8, 3},         {"CFC113 [PMOL/KG]", 8, 3},
        {"TRITUM [TU]", 6, 2},        {"DELHE3 [PERCNT]", 6, 2},        {"HELIUM [NMOL/KG]", 6, 2},
        {"NEON [NMOL/KG]", 8, 3},     {"ALKALI [UMOL/KG]", 6, 0},       {"TCARBN [UMOL/KG]", 6, 0},
        {"PCO2TMP [DEG C]", 6, 1},    {"PCO2 [UATM]", 7, 1},            {"PHTEMP [DEG C]", 7, 2},
        {"PH []", 8, 4},              {"DELC14 [/MILLE]", 7, 1},        {"DELC13 [/MILLE]", 7, 2},
        {"O18/O16 [/MILLE]", 7, 2},   {"KR-85 [DM/MG]", 7, 2},          {"ARGON [UMOL/KG]", 7, 2},
        {"AR-39 [PCTMOD]", 7, 1},     {"RA-228 [DM/.1MG]", 7, 2},       {"RA-226 [DM/.1MG]", 7, 2},
        {"SR-90 [DM/.1MG]", 7, 2},    {"DOC [UMOL/KG]", 7, 2},          {"DON [UMOL/KG]", 7, 2},
        {"POC [UG/KG]", 7, 2},        {"PON [UG/KG]", 7, 2},            {"NH4 [UMOL/KG]", 7, 2},
        {"CHLORA [UG/KG]", 7, 2},     {"CASTNO []", 5, 0},              {"SAMPNO []", 5, 0}}});
}

void setAdcpVariables(VariableDef* vars, int* count) {
  fill(vars, count,
       {{{"Depth [m]", 6, 0},
        {"Eastward Abs. Current Velocity (hourly mean) [m/s]", 7, 2},
        {"Northward Abs. Current Velocity (hourly mean) [m/s]", 7, 2}}});
}

// Here and in the sea level and drifter lists the first variable is time, where the profile lists
// start with depth.
void setCurrentMeterVariables(VariableDef* vars, int* count) {
  fill(vars, count,
       {{{"Time [days since 1900-1-1 0:0:0]", 9, 2},
        {"Speed [cm s~^-~^1]", 7, 2},
        {"Direction (toward) [degrees,clockwise from N]", 8, 1},
        {"U [cm s~^-~^1]", 7, 2},
        {"V [cm s~^-~^1]", 7, 2},
        {"Pressure [db]", 7, 0},
        {"Temperature [C]", 7, 2},
        {"Salinity [psu]", 8, 3}}});
}

void setSeaLevelVariables(VariableDef* vars, int* count) {
  fill(vars, count, {{{"Time [days since 1900-1-1 0:0:0]", 10, 2}, {"Sea Level [m]", 7, 2}}});
}

// The subsurface float default keeps records 1 to 6 and replaces the seventh, so the position of
// the longitude error matters. DEG stands as a literal of its own to end its hex escape before the
// E of the longitude unit, which is a hex digit itself.
void setDrifterVariables(VariableDef* vars, int* count) {
  fill(vars, count,
       {{{"Time [days since 1900-1-1 0:0:0]", 9, 2},
        {"Longitude [" DEG "E]", 9, 3},
        {"Latitude [" DEG "N]", 9, 3},
        {"U [cm s~^-~^1]", 7, 2},
        {"V [cm s~^-~^1]", 7, 2},
        {"Temperature [" DEG "C]", 7, 2},
        {"Longitude Error [" DEG "]", 8, 3},
        {"Latitude Error [" DEG "]", 8, 3},
        {"Drogue Indicator", 6, 0}}});
}

}  // namespace qel
