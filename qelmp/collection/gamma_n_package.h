#pragma once
// The neutral-density reference tables, an optional part of the
// installation ("gamma_n/" below the include directory): loaded while a
// Neutral Density variable needs them, freed when none is left.
#include <string>

namespace bromlet {
struct NeutralDensityTables;
}

namespace qel {

// load 1: opens the tables of "<includeDir>gamma_n/" (includeDir ends with
// '/') unless they are loaded already; 1 when they are loaded afterwards,
// otherwise 0 after telling the user to install the package. load 0: frees
// them; 0. A null record gives 0 (with the message when loading).
int checkGammaNPackage(bromlet::NeutralDensityTables* tables, const std::string& includeDir, int load);

}  // namespace qel
