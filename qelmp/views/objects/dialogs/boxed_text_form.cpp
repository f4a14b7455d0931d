#include "qelmp/views/objects/dialogs/boxed_text_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qelmp/collection/dialogs/dialog_buttons.h"
#include "qelmp/views/objects/dialogs/object_form_parts.h"

namespace qel {

BoxedTextForm buildBoxedTextForm(QDialog* dialog) {
  BoxedTextForm f;
  auto* layout = new QVBoxLayout(dialog);
  f.GroupBox1 = new QGroupBox(dialog);
  f.GroupBox1->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(f.GroupBox1);
  f.TextColor = formCombo(f.GroupBox1, "TextColor");
  f.TextSize = formLineEdit(f.GroupBox1, "TextSize");
  f.BackgroundColor = formCombo(f.GroupBox1, "BackgroundColor");
  f.BorderColor = formCombo(f.GroupBox1, "BorderColor");
  f.BorderWidth = formCombo(f.GroupBox1, "BorderWidth");
  addLabelled(grid, 0, 0, formLabel(f.GroupBox1, "TextLabel1_2", "Text Color:"), f.TextColor);
  addLabelled(grid, 1, 0, formLabel(f.GroupBox1, "TextLabel1_2_2", "Size [pt]:"), f.TextSize);
  addLabelled(grid, 0, 2, formLabel(f.GroupBox1, "TextLabel1", "Background Color:"), f.BackgroundColor);
  addLabelled(grid, 1, 2, formLabel(f.GroupBox1, "TextLabel1_3", "Border Color:"), f.BorderColor);
  addLabelled(grid, 2, 2, formLabel(f.GroupBox1, "TextLabel1_3_2", "Border Width:"), f.BorderWidth);
  layout->addWidget(f.GroupBox1);
  addFlagRow(dialog, layout, &f.CheckBox1, &f.CheckBox2, &f.CheckBox3);
  addOkCancelRow(dialog, layout, "PBOK", "PBCancel", &f.PBOK, &f.PBCancel);
  return f;
}

}  // namespace qel
