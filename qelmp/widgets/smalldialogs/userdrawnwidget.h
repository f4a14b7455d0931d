#pragma once
// A picture drawn by the program itself inside a dialog's frame; the widget
// covers its parent frame and draws on every paint event:
//   kind 1  the colour bar of the colour map with value labels; the layout,
//           the label values and steps are fixed from the colour map's value
//           range at construction, the colours follow the map as it is when
//           painted;
//   kind 2  the plotted dot: a filled circle of the colour index and symbol
//           size, in the middle;
//   kind 4  the picture file with a drop shadow 4 pixels right of and below
//           it; a file that does not load leaves the frame empty;
//   kind 5  the number of stations per year, drawn by the views from what
//           the temporal-distribution dialog left in the parameter block.
// Any other kind draws nothing.
#include <QPaintEvent>
#include <QString>
#include <QWidget>
#include <functional>

class QPainter;

namespace qel {

inline constexpr int kUserDrawnColourBar = 1;
inline constexpr int kUserDrawnSymbol = 2;
inline constexpr int kUserDrawnPicture = 4;
inline constexpr int kUserDrawnTemporalDistribution = 5;

// Draws the temporal distribution of collection (counts: the station counts
// over time) into a width x height area at the given fraction of it; the
// last argument is the PostScript switch (0 here). The views install it;
// while none is installed kind 5 stays empty.
using TemporalDistributionPainter =
    std::function<void(QPainter& painter, void* collection, void* counts, int width, int height, float fraction, int ps)>;
void setTemporalDistributionPainter(TemporalDistributionPainter painter);

class UserDrawnWidget : public QWidget {
  Q_OBJECT

 public:
  UserDrawnWidget(QWidget* parent, int kind);

  QString pictureFile;  // kind 4
  int colorIndex = 0;   // kind 2: into the colour table
  int symbolSize = 0;   // kind 2: as the display-options dialogs hold it
  int kind() const { return kind_; }

  // Kind 1: the pixel layout and label values fixed at construction.
  struct ColourBarLayout {
    int levels = 99;
    int halfText = 0;
    int bottom = 0;
    int barWidth = 0;
    int barLeft = 0;
    int labelLeft = 0;
    int levelStepInt = 0;
    int firstLabel = 0;
    int lastLabel = -1;
    float valueStep = 0;
    float labelStart = 0;
    float labelStep = 0;
    float levelStep = 0;
    float span = 0;
    float low = 0;
  };
  const ColourBarLayout& colourBarLayout() const { return bar_; }
  // Kind 1: the text of a value label, "%12.4f" without blanks.
  static QString colourBarLabel(float value);
  // Kind 2: the radius in pixels of the dot for the current drawing scale.
  int symbolRadius() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void layOutColourBar();
  void paintColourBar(QPainter& painter);
  void paintSymbol(QPainter& painter);
  void paintPicture(QPainter& painter);

  int kind_;
  ColourBarLayout bar_;
};

}  // namespace qel
