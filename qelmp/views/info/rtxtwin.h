#pragma once
// The station text strip between the menu bar and the canvas: three lines
// that describe the current station and sample, drawn into an image of its
// own. Resting the pointer on a part of it opens the popup window on that
// part; clicks feed the key ring while an interactive tool waits, and
// otherwise the right button opens the strip's context menu.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>
#include <string>

#include "qelmp/views/info/strip_text.h"

class QPainter;

namespace qel {

class InfoHost;
class RCollection;
class RStation;
struct ViewModel;

// Hover ids of the widgets the pointer can rest on.
inline constexpr int kTextStripHover = 1;
inline constexpr int kCanvasHover = 2;

class RTxtWin : public QWidget {
  Q_OBJECT

 public:
  // model: the view model whose map and iso-surface table the text follows.
  RTxtWin(QWidget* parent, InfoHost* owner, const ViewModel& model, int widgetId, int x, int y, int w, int h,
          QColor background);
  ~RTxtWin() override;
  RTxtWin(const RTxtWin&) = delete;
  RTxtWin& operator=(const RTxtWin&) = delete;

  // The courier text font of pointSize points; the character width follows.
  void setTextFont(int pointSize);
  // Blanks the image (the band behind line 1 stays); hovering opens nothing
  // until the next showText. No repaint.
  void clearText();
  // Blanks, draws the three lines and repaints.
  void showText();
  // Lines 1 and 2 blank and line 3 the given text (an import names its
  // input there), repainted.
  void showLine(const std::string& line3);
  // Rebuilds the lines and the field table for the current station s.
  void setStationText(RCollection* c, RStation* s);
  // A new size (the layout of the main window changed); the text is blanked.
  void resizeStrip(int w, int h);

  const StripText& text() const { return text_; }
  int hoveredField() const { return hoveredField_; }
  int charWidth() const { return charWidth_; }
  int firstLineBottom() const { return firstLineBottom_; }
  bool cleared() const { return cleared_; }
  const QImage& image() const { return pixmap_; }
  QTimer& hoverTimer() { return timer_; }

 private slots:
  void showPopupWindow();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void setGeometryValues(int w, int h);
  // The popup kind of a pointer position on line 1, 0 when none.
  int lineOneKind(int x) const;

  QImage pixmap_;
  QPainter* painter_ = nullptr;  // open on pixmap_ for the life of the widget
  StripText text_;
  int hoveredField_ = -1;
  int widgetId_;
  int w_ = 0, h_ = 0;
  bool cleared_ = true;
  int charWidth_ = 1;
  int lineHeight_ = 0;
  int firstLineBottom_ = 0;
  QTimer timer_;
  QColor background_;
  InfoHost* owner_;
  const ViewModel& model_;
  QFont font_;
};

}  // namespace qel
