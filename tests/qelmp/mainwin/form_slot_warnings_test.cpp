// The slots a dialog form leaves to its Dlg class warn with the form's own
// name, also where the form takes them from a base shared with other forms.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMetaObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qelmp/collection/dialogs/composepatches.h"
#include "qelmp/collection/dialogs/defdrvvar.h"
#include "qelmp/collection/dialogs/defexpression.h"
#include "qelmp/collection/dialogs/macroeditor.h"
#include "qelmp/views/dialogs/dopt1.h"
#include "qelmp/views/dialogs/dopt2.h"
#include "qelmp/views/dialogs/dopt3.h"
#include "qelmp/views/objects/dialogs/gopannotation.h"
#include "qelmp/views/objects/dialogs/goppath.h"
#include "qelmp/views/objects/dialogs/gopsymbol.h"
#include "qelmp/views/objects/dialogs/gopsymbolset.h"
#include "tests/qelmp/mainwin/mainwin_test_support.h"

namespace qel::test {
namespace {

// One form with the slots to call on it. The form is held as a factory, so each dialog is built
// only when its turn comes and none outlives its own check.
struct FormCase {
  const char* form;
  std::function<std::unique_ptr<QDialog>()> make;
  std::vector<const char*> slotNames;
};

// Wraps the construction of one form type so that all types fit the same table. The
// unique_ptr<Form> converts to unique_ptr<QDialog>, and the virtual destructor of QDialog makes
// deleting through the base correct.
template <class Form>
std::function<std::unique_ptr<QDialog>()> maker() {
  return [] { return std::make_unique<Form>(); };
}

TEST(FormSlotWarnings, NameTheFormAndTheSlot) {
  const std::vector<const char*> listSlots = {"processAdd",       "processDelete",    "processHelp",
                                              "processLBChoices", "processLBDefined", "processOK"};
  const std::vector<const char*> optionSlots = {"newPalette", "processDotSize", "processHelp", "processOK",
                                                "setDefaults"};
  // The first column has to match the class name letter for letter, because the expected warning
  // is built from it.
  const FormCase cases[] = {
      {"defdrvvar", maker<defdrvvar>(), listSlots},
      {"composepatches", maker<composepatches>(), listSlots},
      {"defexpression", maker<defexpression>(), listSlots},
      {"macroeditor", maker<macroeditor>(), listSlots},
      {"gopannotation", maker<gopannotation>(), {"processOK", "processXPos"}},
      {"goppath", maker<goppath>(), {"processOK", "processUpdate"}},
      {"gopsymbol", maker<gopsymbol>(), {"processOK"}},
      {"gopsymbolset", maker<gopsymbolset>(), {"processOK"}},
      {"dopt1", maker<dopt1>(), optionSlots},
      {"dopt2", maker<dopt2>(), optionSlots},
      {"dopt3", maker<dopt3>(), optionSlots},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.form);
    const std::unique_ptr<QDialog> form = c.make();
    std::vector<std::string> expected;
    // Starts after the form is built, so only warnings from the slot calls are compared, and each
    // form gets its own capture.
    WarningCapture warnings;
    for (const char* slot : c.slotNames) {
      // The slot is looked up by name at run time, so a misspelt or removed one gives false here
      // and no compile error.
      EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), slot)) << slot << " is a slot";
      expected.push_back(std::string(c.form) + "::" + slot + "(): Not implemented yet!");
    }
    // Compares order and number as well as text, so a slot that warns twice or stays silent fails.
    EXPECT_EQ(WarningCapture::messages(), expected);
  }
}

}  // namespace
}  // namespace qel::test
