#pragma once
// Shows one value in a line edit of a statistics dialog.
class QLineEdit;

namespace qel {

// Sets the edit's text from valueText(); the missing value leaves it alone.
void setValueText(float value, int decimals, QLineEdit* edit);

}  // namespace qel
