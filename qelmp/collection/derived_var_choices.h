#pragma once
// The built-in kinds of derived variables: the kind numbers stored in a
// variable's definition (and in configuration files, so they never change)
// and the table of choices the user picks from when adding one.
#include <array>
#include <cstdint>

namespace qel {

enum class DerivedKind : int32_t {
  PressureFromDepth = 0,
  PotentialTemperature = 1,
  PotentialDensity = 2,
  DynamicHeight = 3,
  BuoyancyFrequency = 4,
  SoundSpeed = 5,
  OxygenSaturation = 6,
  Cfc11Saturation = 7,
  Cfc12Saturation = 8,
  Ratio = 9,
  VerticalDerivative = 10,
  VerticalIntegral = 11,
  MacroFile = 12,
  HeaderDecimalYear = 13,
  HeaderDayOfYear = 14,
  Longitude = 15,
  Latitude = 16,
  Patches = 17,
  DifferenceFromReference = 18,
  CarbonatePH = 19,
  CarbonatePCO2 = 20,
  CarbonateCO2 = 21,
  CarbonateHCO3 = 22,
  CarbonateCO3 = 23,
  Cfc10Saturation = 24,
  Cfc113Saturation = 25,
  Ch4Saturation = 26,
  PartialPressureCfc11 = 27,
  PartialPressureCfc12 = 28,
  PartialPressureCfc10 = 29,
  PartialPressureCfc113 = 30,
  PartialPressureCh4 = 31,
  DepthFromPressure = 40,
  StationNumber = 41,
  FreezingTemperature = 42,
  SpecificHeat = 43,
  NeutralDensity = 44,
  Expression = 45,
  CruiseNumber = 46,
  InSituTemperature = 47,
  TimeDecimalYear = 48,
  TimeDayOfYear = 49,
  SecondVerticalDerivative = 50,
};
inline constexpr int32_t kLastDerivedKind = 50;

// One choice of the derived-variables list.
struct DerivedVarChoice {
  char label[41] = {};  // also the caption of the choice's identification questions
  char unit[15] = {};   // in label markup, appended to the label after a blank
  int32_t width = 0;
  int32_t decimals = 0;
  int32_t needsDepth = 0;        // input 1
  int32_t needsTemperature = 0;  // input 2
  int32_t needsSalinity = 0;     // input 3
  int32_t flag = 0;              // copied into the variable's choiceFlag
  float step = 0.0f;             // copied into choiceStep
  float fraction = 0.0f;         // copied into choiceFraction
  int32_t kind = 0;
};

inline constexpr int kDerivedVarChoiceCount = 43;

// The choices in list order. Writable: the expression dialog and the macro
// loader store the print format of the "Expression" and "Macro File"
// entries before the definer copies it into the new variable.
extern std::array<DerivedVarChoice, kDerivedVarChoiceCount> DerivedVarChoices;

// Puts the table back as the program starts with it.
void resetDerivedVarChoices();

}  // namespace qel
