// A command that changes one data window redraws that window alone: Set
// Ranges chosen from the window's context menu in the real main window on
// the public P16C section, in the SCATTER layout of two windows. The other
// window and the map keep every pixel; the changed window is framed where
// its pixel box says and shows the x range typed into the dialog.
#include <QColor>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QRgb>
#include <QString>
#include <gtest/gtest.h>

#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/dialogs/setaxrange.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/menu_clicks.h"

namespace qel::test {
namespace {

class WindowRedrawTest : public UserWindowTest {
 protected:
  static QRect boxOf(const int* box) { return QRect(QPoint(box[0], box[1]), QPoint(box[2], box[3])); }
  static QImage part(const QImage& image, const int* box) { return image.copy(boxOf(box).adjusted(-2, -2, 2, 2)); }
};

TEST_F(WindowRedrawTest, SetRangesOfOneWindowRedrawsItAloneAndTheRestStays) {
  openP16C("p16c-redraw");
  useTemplate(cmd::TemplateScatter2);
  ASSERT_EQ(window->session().runStatus.viewMode(), kViewScatter);
  ASSERT_EQ(viewModel().windowCounts[kViewScatter], 2);
  const WindowSettings& changed = viewModel().window(kViewScatter, 2);
  const WindowSettings& other = viewModel().window(kViewScatter, 1);
  ASSERT_EQ(changed.painted, 1);
  const float low = changed.xMin + 0.25f * (changed.xMax - changed.xMin);
  const float high = changed.xMin + 0.75f * (changed.xMax - changed.xMin);
  const QImage before = grabCanvas();

  prompter.onDialog([=](QDialog& d) {
    auto& dialog = dynamic_cast<setaxrangeDlg&>(d);
    dialog.LineEdit1->setText(QString::number(low));
    dialog.LineEdit2->setText(QString::number(high));
    dialog.PushButton1->click();
    return 1;
  });
  ASSERT_TRUE(chooseFromContextMenu(*window, window->canvas(), windowCentre(*window, 2), {cmd::SetRanges}));
  EXPECT_EQ(prompter.unusedAnswers(), 0u) << "the dialog came";
  const QImage after = grabCanvas();

  EXPECT_FLOAT_EQ(changed.xMin, QString::number(low).toFloat());
  EXPECT_FLOAT_EQ(changed.xMax, QString::number(high).toFloat());
  EXPECT_TRUE(changed.painted == 1 && changed.redraw == 0) << "the changed window is drawn";
  const QRgb frame = qRgb(Vcolor[changed.axisColor][0], Vcolor[changed.axisColor][1], Vcolor[changed.axisColor][2]);
  const int* box = changed.pixelBox;
  const int midX = (box[0] + box[2]) / 2, midY = (box[1] + box[3]) / 2;
  for (const QPoint p : {QPoint(midX, box[1]), QPoint(midX, box[3]), QPoint(box[0], midY), QPoint(box[2], midY)})
    EXPECT_EQ(after.pixel(p), frame) << "frame at (" << p.x() << ", " << p.y() << ")";
  EXPECT_FALSE(part(after, box) == part(before, box)) << "the window shows its new x range";
  EXPECT_TRUE(part(after, other.pixelBox) == part(before, other.pixelBox)) << "the other window stays";
  EXPECT_TRUE(part(after, viewModel().map.pixelBox) == part(before, viewModel().map.pixelBox)) << "the map stays";
}

}  // namespace
}  // namespace qel::test
