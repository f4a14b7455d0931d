/*
 * Connects the form to the page options shared through postScriptSettings(), the same ones the
 * document writer reads. The constructor copies them into the widgets, and the slots write them
 * back.
 */
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QWidget>

#include "qelmp/views/postscript/postscript_settings.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/helptopics.h"

namespace qel {

pssettingsDlg::pssettingsDlg(QWidget* parent) : pssettings(parent) {
  const PostScriptSettings& s = postScriptSettings();
  // One flag drives both buttons, and any nonzero value counts as landscape.
  RadioButton2->setChecked(s.landscape == 0);
  RadioButton1->setChecked(s.landscape != 0);
  CheckBox1->setChecked(s.fitToPage != 0);
  CheckBox2->setChecked(s.showMap != 0);
  CheckBox3->setChecked(s.showCollectionInfo != 0);
  // Cleared at the start so that a dialog left by Cancel reports 0.
  DlgParamBlock.result = 0;
}

void pssettingsDlg::processPortrait() {
  postScriptSettings().landscape = 0;
  RadioButton2->setChecked(true);
  RadioButton1->setChecked(false);
}

void pssettingsDlg::processLandscape() {
  postScriptSettings().landscape = 1;
  RadioButton2->setChecked(false);
  RadioButton1->setChecked(true);
}

void pssettingsDlg::processOK() {
  // Orientation is absent here because its two slots have already stored it.
  PostScriptSettings& s = postScriptSettings();
  s.fitToPage = CheckBox1->isChecked() ? 1 : 0;
  s.showMap = CheckBox2->isChecked() ? 1 : 0;
  s.showCollectionInfo = CheckBox3->isChecked() ? 1 : 0;
  DlgParamBlock.result = 1;
}

void pssettingsDlg::processHelp() { openHelpTopic("IDH_QEL_POSTSCRIPT"); }

}  // namespace qel
