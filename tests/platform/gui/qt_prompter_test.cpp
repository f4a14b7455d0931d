/*
 * Drives the Qt prompter without a user, by queueing a click before each blocking question, and
 * checks how file filters are turned into Qt's filter text.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include "platform/gui/qt_prompter.h"
#include "platform/prompter.h"

using namespace qel::platform;

namespace {

// Clicks the button with the given text of the next message box that opens.
void clickWhenShown(const QString& text) {
  // The timer fires once ask runs its event loop, so the click must be queued before the question
  // is asked.
  QTimer::singleShot(0, [text] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
        for (QAbstractButton* b : box->buttons())
          if (b->text() == text) return b->click();
  });
}

}  // namespace

TEST(QtPrompter, ReturnsTheIndexOfTheClickedButton) {
  QtPrompter prompter;
  clickWhenShown("&No");
  EXPECT_EQ(prompter.ask(MessageIcon::Warning, "Caption", "Text", {"&Yes", "&No", "&Cancel"}, 0, 2), 1);
  clickWhenShown("&Cancel");
  EXPECT_EQ(prompter.ask(MessageIcon::Question, "Caption", "Text", {"&Yes", "&No", "&Cancel"}, 0, 2), 2);
}

TEST(QtPrompter, FilterStrings) {
  EXPECT_EQ(qtFilterString({{"Palette Files (*.pal)", "*.pal"}, {"All Files", "*.*"}}),
            "Palette Files (*.pal);;All Files (*.*)");
  // Semicolons between patterns become spaces, and a label without its patterns gets them appended
  // in brackets.
  EXPECT_EQ(qtFilterString({{"Grids", "*.grd;*.nc"}}), "Grids (*.grd *.nc)");
}
