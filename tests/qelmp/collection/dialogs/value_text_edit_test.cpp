// Values shown in the line edits of statistics dialogs.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "qelmp/collection/dialogs/value_text_edit.h"

namespace qel {
namespace {

TEST(SetValueText, RoundsOnlyValuesThatWouldNotVanish) {
  struct Case {
    float value;
    int decimals;
    const char* shown;
  } cases[] = {
      {0.004f, 2, "0.004"},      // 0.4 is not above 2: unrounded
      {123.456f, 1, "123.5"},    // rounded to one decimal
      {-2501.26f, 2, "-2501.26"},
      {1234.5f, 0, "1235"},      // half away from zero
      {0.7f, 0, "0.7"},
  };
  for (const Case& c : cases) {
    QLineEdit edit;
    setValueText(c.value, c.decimals, &edit);
    EXPECT_EQ(edit.text().toStdString(), c.shown) << c.value;
  }
  QLineEdit edit("old");
  setValueText(-1.0e10f, 2, &edit);
  EXPECT_EQ(edit.text().toStdString(), "old") << "the missing value leaves the field";
  setValueText(1.0f, 2, nullptr);
}

}  // namespace
}  // namespace qel
