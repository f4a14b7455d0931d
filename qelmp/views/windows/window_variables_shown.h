#pragma once
// What every axis and arrow component of the data windows of each mode's
// layout shows, by the identity of its variable (VariableDef::identity, ISOSURVAR::identity),
// not by its number or label: a change of the variable lists (a reorder of
// the stored variables, a derived or iso-surface variable deleted) moves
// variables to other numbers, and two variables may share a label. Taken
// before such a change and followed after it, each axis names its variable
// again under its new number, on its range; an axis whose variable is gone,
// or whose variable was given another definition (its label changed), finds
// its range anew from the data. An arrow component whose variable is gone
// names no variable (0): the window draws neither arrows nor unit arrow.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct VariableSet;
struct RedrawRequest;
struct ViewModel;

class WindowVariablesShown {
 public:
  WindowVariablesShown(const ViewModel& model, const VariableSet& variables);

  // Renumbers every axis and arrow component to where its variable went, brings the windows'
  // variables into the lists' range (validateWindowVariables) and gives the
  // axes whose variable is gone or redefined an automatic range. The windows
  // whose settings changed are marked in the result.
  [[nodiscard]] RedrawRequest follow(ViewModel& model, const VariableSet& variables) const;

 private:
  struct Reference {
    int mode = 0, window = 0;
    int reference = 0;      // 1..3 the X, Y, Z axis, 4 and 5 the arrow components
    int number = 0;         // as it was, with its sign (a reversed axis)
    uint64_t identity = 0;  // 0: a fixed entry of the lists or none, never moved
    std::string label;
  };
  std::vector<Reference> references_;
};

}  // namespace qel
