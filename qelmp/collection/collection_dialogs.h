#pragma once
// The dialogs through which creating a collection asks where its variables
// come from and lets the user edit a variable list. They live with the other
// dialogs of the collection store; logic that needs no question takes its
// inputs as parameters instead (see RCollection::createCollectionFrom...).
#include <string>

namespace qel {

class RCollection;

// Choice codes of the variable sources, by list position of the choice dialog.
inline constexpr int kVariableSourceCodes[11] = {5, 1, 2, 9, 8, 11, 10, 6, 7, 4, 3};
enum VariableSource {
  kSourceTemplate = 1,
  kSourceWhpBottle = 2,
  kSourceWoa94 = 3,
  kSourceWod = 4,
  kSourceManual = 5,
  kSourceCurrentMeter = 6,
  kSourceSeaLevel = 7,
  kSourceSurfaceVelocity = 8,
  kSourceWhpCtd = 9,
  kSourceSubsurfaceFloat = 10,
  kSourceAdcp = 11,
};

class CollectionDialogs {
 public:
  virtual ~CollectionDialogs() = default;
  // The choice of the variable source: a code above, -1 when cancelled.
  virtual int chooseVariableSource(const std::string& caption) = 0;
  // Edits variables 1..storedVarCount of the collection in place; false
  // when the user cancelled (the list is then as it was).
  virtual bool defineVariables(RCollection& collection) = 0;
};

}  // namespace qel
