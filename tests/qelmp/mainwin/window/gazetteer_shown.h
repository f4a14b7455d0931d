#pragma once
// The GEBCO gazetteer's places shown as a user shows them: Ctrl+G with the
// pointer over the station map, GEBCO and a marker colour chosen in the
// settings' dialog, OK.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/map/dialogs/setgazetteerdlg.h"
#include "tests/qelmp/mainwin/window/canvas_script.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"
#include "tests/support/scripted_prompter.h"

namespace qel::test {

inline void showGebcoPlaces(RAppWindow& window, ScriptedPrompter& prompter, int markerColour) {
  window.activateWindow();
  ASSERT_TRUE(pumpUntil([&window] { return window.isActiveWindow(); }));
  movePointer(window.canvas(), windowCentre(window, 0));
  prompter.onDialog([markerColour](QDialog& d) {
    auto& dialog = dynamic_cast<setgazetteerDlg&>(d);
    dialog.ComboBox1->setCurrentIndex(dialog.ComboBox1->findText("GazetteerGEBCO"));
    dialog.newDataBase();
    dialog.ComboBox3->setCurrentIndex(markerColour);
    dialog.PushButton1->click();
    return dialog.result();
  });
  QTest::keyClick(&window, Qt::Key_G, Qt::ControlModifier);
  ASSERT_TRUE(window.display().gazetteerShown);
}

}  // namespace qel::test
