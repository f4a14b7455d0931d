/*
 * Asks whether an import keeps all levels or thins them out, and writes the answer into the
 * caller's ImportState. The constructor puts the presets of a known dense format into that state
 * at once and fills the controls from it, so closing the window without OK leaves those presets in
 * place. The radio slots switch between the two choices, and processOK reads the controls back
 * into the state.
 */
#include "qelmp/io/import/dialogs/subsampling_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/io/import/import_state.h"

namespace qel {

namespace {

// Both ids of a format select the same presets; a becomes the state's offset and b its factor.
// With a = 2 and b = 0.001, a level near z = 1000 m needs dz above 2 + 0.001 * 1000 = 3 m.
struct SubsamplingDefaults {
  int firstId, secondId;
  float a, b;
};
// Current meters, subsurface floats, upper-ocean thermal profiles, WHP CTD casts.
constexpr SubsamplingDefaults kDefaults[] = {
    {cmd::ImportWoceCurrentMeterFile, cmd::ImportWoceCurrentMeterList, 0.5f, 0.0f},
    {cmd::ImportWoceSubsurfaceFloatFile, cmd::ImportWoceSubsurfaceFloatList, 0.5f, 0.0f},
    {cmd::ImportWoceUotFile, cmd::ImportWoceUotList, 1.0f, 0.0025f},
    {cmd::ImportWhpCtdFile, cmd::ImportWhpCtdList, 2.0f, 0.001f},
};

}  // namespace

SubsamplingDialog::SubsamplingDialog(ImportState& state, int menuId, QWidget* parent)
    : QDialog(parent), state_(state) {
  setWindowTitle("Subsampling Parameters");
  state_.subsampleVariable = 1;
  for (const SubsamplingDefaults& d : kDefaults) {
    if (menuId != d.firstId && menuId != d.secondId) continue;
    state_.subsample = 0;
    state_.subsampleOffset = d.a;
    state_.subsampleFactor = d.b;
  }
  all_ = new QRadioButton("Import all data values", this);
  sub_ = new QRadioButton("Subsample:   dz  >", this);
  // With Qt's own exclusion off, clicking a checked button would uncheck it, so importAll and
  // subSample set both buttons explicitly.
  all_->setAutoExclusive(false);
  sub_->setAutoExclusive(false);
  a_ = new QLineEdit(platform::toQString(platform::cformat("%g", state_.subsampleOffset)), this);
  b_ = new QLineEdit(platform::toQString(platform::cformat("%g", state_.subsampleFactor)), this);
  auto* ok = new QPushButton("OK", this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(all_, 0, 0, 1, 5);
  grid->addWidget(sub_, 1, 0);
  grid->addWidget(a_, 1, 1);
  grid->addWidget(new QLabel("+", this), 1, 2);
  grid->addWidget(b_, 1, 3);
  grid->addWidget(new QLabel("* z [m]", this), 1, 4);
  grid->addWidget(ok, 2, 2);
  all_->setChecked(state_.subsample == 0);
  sub_->setChecked(state_.subsample > 0);
  // Slots run in the order they were connected: processOK still reads the controls after accept,
  // within the same click.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(ok, &QPushButton::clicked, this, &SubsamplingDialog::processOK);
  connect(all_, &QRadioButton::clicked, this, &SubsamplingDialog::importAll);
  connect(sub_, &QRadioButton::clicked, this, &SubsamplingDialog::subSample);
}

void SubsamplingDialog::importAll() {
  all_->setChecked(true);
  sub_->setChecked(false);
}

void SubsamplingDialog::subSample() {
  all_->setChecked(false);
  sub_->setChecked(true);
}

void SubsamplingDialog::processOK() {
  state_.subsample = all_->isChecked() ? 0 : 1;
  float a = 0.0f;
  float b = 0.0f;
  const bool aRead = platform::parseFloat(platform::fromQString(a_->text()), a);
  const bool bRead = platform::parseFloat(platform::fromQString(b_->text()), b);
  // A number that cannot be read leaves the earlier value standing, and the import then takes all
  // levels whichever button was checked.
  if (aRead) state_.subsampleOffset = a;
  if (bRead) state_.subsampleFactor = b;
  if (!aRead || !bRead) state_.subsample = 0;
}

void runSubsamplingDialog(ImportState& state, int menuId) {
  SubsamplingDialog dialog(state, menuId);
  platform::prompter().runDialog(dialog);
}

}  // namespace qel
