/*
 * Collects a popup's content once and paints it from stored members. The constructor calls
 * measure, which reads the host and the view model, fills the texts and works out columns and
 * size; paintEvent then draws by kind, so an open window keeps the sample it was opened on. Only
 * paintAvailability asks the host again, for whether stations are selected. Measuring and painting
 * must use the same popupFont arguments, or texts no longer fit the window.
 */
#include "qelmp/views/info/rpopupwin.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "bromlet/gazetteer.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "qelmp/collection/collection_views.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/info/info_host.h"
#include "qelmp/views/info/rtxtwin.h"
#include "qelmp/views/map/map_gazetteer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"

namespace qel {
namespace {

constexpr size_t kValueTextLength = 255;

// Text aligned on a point: right or left of it, centred vertically.
void drawRight(QPainter& p, int x, int y, const QString& text) {
  // drawText wants a baseline, so y is shifted to put the middle of the glyph box on it: ascent 12
  // and descent 4 put the baseline at y + 4 and the box from y - 8 to y + 8.
  const QFontMetrics m(p.font());
  p.drawText(x - m.horizontalAdvance(text), y + (m.ascent() - m.descent()) / 2, text);
}
void drawLeft(QPainter& p, int x, int y, const QString& text) {
  const QFontMetrics m(p.font());
  p.drawText(x, y + (m.ascent() - m.descent()) / 2, text);
}
void drawCentred(QPainter& p, int x, int y, const QString& text) {
  const QFontMetrics m(p.font());
  p.drawText(x - m.horizontalAdvance(text) / 2, y + (m.ascent() - m.descent()) / 2, text);
}
// Centred on x, standing on the baseline y.
void drawOnBottom(QPainter& p, int x, int y, const QString& text) {
  // The baseline lies one descent above y, so that letters reaching below it end at y. paintSample
  // relies on this when it passes the window's bottom edge.
  const QFontMetrics m(p.font());
  p.drawText(x - m.horizontalAdvance(text) / 2, y - m.descent(), text);
}

// Width of a text as the drawing layer lays it out: the glyphs and a margin
// of one "I".
int layoutWidth(const QFontMetrics& m, const QString& text) { return m.horizontalAdvance(text) + m.horizontalAdvance('I'); }

}  // namespace

RPopupWin::RPopupWin(QWidget* parent, InfoHost* owner, const ViewModel& model, int kind, int feature)
    : QFrame(parent), owner_(owner), model_(model), kind_(kind), feature_(kind == kPopupGazetteer ? feature : -1) {
  setObjectName("popup window");
  setLineWidth(1);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  // A place's name stands over the map round the pointer: a click there is
  // meant for the station under it.
  if (kind_ == kPopupGazetteer) setAttribute(Qt::WA_TransparentForMouseEvents);
  // This must come first: it sets the wanted x_, y_, w_ and h_ that the lines below fit into the
  // parent.
  measure();
  const QWidget* area = parentWidget();
  const int width = area ? area->width() : w_, height = area ? area->height() : h_;
  x_ = std::max(x_, 0);
  y_ = std::max(y_, 0);
  // Moves the window left until it fits: in a parent 800 wide, x_ 600 and w_ 300 give x_ 500. One
  // wider than its parent starts at 0 and is cut off on the right. Without a parent its own size
  // is the area, so it lands at 0, 0.
  if (x_ + w_ > width) x_ = std::max(width - w_, 0);
  if (y_ + h_ > height) y_ = std::max(height - h_, 0);
  move(x_, y_);
  resize(w_, h_);
  // A child widget created after its parent became visible stays hidden until it is shown; raise
  // puts it above its siblings.
  show();
  raise();
}

// The owner must still be alive here, as this calls into it.
RPopupWin::~RPopupWin() { owner_->repaintCanvas(); }

QFont RPopupWin::popupFont(float factor, QFont::Weight weight) const {
  QFont font(platform::toQString(mFS.textFace[0] ? mFS.textFace : "Arial"));
  // Qt needs a point size above zero, so small factors stop at 1.
  font.setPointSizeF(std::max(fontSize_ * factor, 1.0f));
  font.setWeight(weight);
  return font;
}

// Fills content, columns, wanted position and size for the kind. A break before w_ and h_ are set,
// for a field or feature out of range or an unknown kind, leaves a window of 0 x 0 pixels.
void RPopupWin::measure() {
  RCollection& c = owner_->collection();
  const CurrentStation& current = owner_->currentStation();
  const RStation& s = current.station();
  const RTxtWin& strip = owner_->textStrip();
  const int mode = owner_->runStatus().viewMode();
  const int wide = owner_->canvasWidth() >= 1000;
  const int t = strip.height();
  surface_ = mode == kViewSurface;
  collectionType_ = c.type;
  // The size must be set before the first popupFont call below, which reads it.
  fontSize_ = wide ? 9.0f : 11.0f;
  if (kind_ == kPopupValue) fontSize_ = wide ? 10.0f : 12.0f;
  const QFontMetrics metrics(popupFont(1.0f, QFont::Light));
  charWidth_ = metrics.horizontalAdvance('H');
  const int th = metrics.height(), ld = metrics.leading();
  const int cw = charWidth_;
  topMargin_ = (th + ld) / 3;
  // With height 15 and leading 1 the rows are 18 pixels apart and the top margin is 5. measureRows
  // later replaces this step with a tighter one.
  lineStep_ = th + ld + 2;
  switch (kind_) {
    case kPopupCruise: {
      heading_ = "Cruise information:";
      std::string line;
      // When no line is found the rows stay empty and only the heading shows.
      if (c.findCruiseInfoLine(s.header.cruise, line)) rows_ = cruiseInfoRows(line);
      // Columns are multiples of the width of "H", so they grow with the font; labels end at 12
      // and values begin at 13.
      labelColumn_ = 12 * cw, valueColumn_ = 13 * cw;
      // The height is fixed at two steps more than the rows: 9 for the 7 cruise rows, 15 for the
      // 13 criteria below. A new row in either builder needs a larger number here.
      w_ = 35 * cw, h_ = 9 * lineStep_, x_ = t / 2, y_ = t;
      break;
    }
    case kPopupSelectionCriteria: {
      heading_ = "Station selection criteria:";
      const MapSettings& m = model_.map;
      MapDomain domain;
      domain.lonMin = m.lonMin, domain.lonMax = m.lonMax, domain.latMin = m.latMin, domain.latMax = m.latMax;
      rows_ = selectionCriteriaRows(c.selection, c.variables(), domain);
      labelColumn_ = 15 * cw, valueColumn_ = 16 * cw;
      w_ = 35 * cw, h_ = 15 * lineStep_, x_ = t / 4, y_ = t;
      break;
    }
    case kPopupValue: {
      const int field = strip.hoveredField();
      const auto& fields = strip.text().fields;
      // The strip may have no hovered field, or fewer fields than before, by the time the window
      // is built.
      if (field < 0 || field >= static_cast<int>(fields.size())) break;
      text_ = formatValueText(c.selection, c.variables(), model_.isoSurfaces, s, current.cursor(),
                              fields[static_cast<size_t>(field)].variable, mode, kValueTextLength);
      w_ = static_cast<int>(1.07 * layoutWidth(metrics, platform::toQString(text_)));
      h_ = static_cast<int>(1.25 * 1.2 * th);
      // The left edge lies a third of the width before the field's right end: endColumn 19,
      // characters 8 wide and w_ 150 give 160 - 50 = 110.
      x_ = (fields[static_cast<size_t>(field)].endColumn + 1) * strip.charWidth() - w_ / 3;
      y_ = owner_->menuBarHeight() + 5 + t;
      break;
    }
    case kPopupGazetteer: {
      const bromlet::Gazetteer& gz = currentGazetteer();
      const int feature = feature_;
      if (feature < 0 || feature >= gz.featureCount) break;
      text_ = bromlet::gazetteerName(gz, feature);
      // One feature can have several marks; the name is centred on their mean x and placed by the
      // topmost one.
      long sumX = 0;
      int marks = 0, topY = INT_MAX;
      for (int k = 0; k < gz.markCount && k < static_cast<int>(gz.markFeature.size()); ++k)
        if (gz.markFeature[static_cast<size_t>(k)] == feature) {
          sumX += gz.markX[static_cast<size_t>(k)];
          topY = std::min<int>(topY, gz.markY[static_cast<size_t>(k)]);
          ++marks;
        }
      // paintEvent draws this name in DemiBold, so the width is taken from that weight and not
      // from the light metrics above.
      const QFontMetrics bold(popupFont(1.0f, QFont::DemiBold));
      w_ = static_cast<int>(1.07 * layoutWidth(bold, platform::toQString(text_)));
      h_ = static_cast<int>(1.15 * 1.2 * bold.height());
      const QPoint scroll = owner_->canvasScrollOffset();
      // Marks are in canvas coordinates, so the scroll offset is taken off: marks at 100 and 200,
      // w_ 80 and scroll 30 give 150 - 40 - 30 = 80. The test on marks also avoids a division by
      // zero and keeps INT_MAX out of y_.
      x_ = (marks ? static_cast<int>(sumX / marks) : 0) - w_ / 2 - scroll.x();
      y_ = t + (marks ? topY : 0) - scroll.y() - 6;
      break;
    }
    case kPopupVariables: {
      heading_ = "Collection variables:";
      availability_ = availabilityRows(c.selection, c.variables(), s);
      int widest = 0;
      for (const AvailabilityRow& row : availability_)
        widest = std::max(widest, layoutWidth(metrics, platform::toQString(row.label)));
      // The 21 extra characters hold the number before the label and the three percentage columns
      // behind it.
      measureRows(widest, 21, static_cast<int>(availability_.size()));
      x_ = 2 * t, y_ = t;
      break;
    }
    case kPopupSample: {
      heading_ = sampleHeading(s, current.cursor(), mode);
      rows_ = sampleRows(c.selection, c.variables(), model_.isoSurfaces, s, current.cursor(), mode);
      int widest = 0;
      for (const PopupRow& row : rows_) widest = std::max(widest, layoutWidth(metrics, platform::toQString(row.label)));
      measureRows(widest, 15, static_cast<int>(rows_.size()));
      x_ = t / 4, y_ = owner_->menuBarHeight() + 5 + t;
      break;
    }
    default: break;
  }
}

// Sizes a window whose row count varies. With characters 8 wide, a label of 120 and 15 extra
// columns need 240 pixels, so the minimum of 32 characters, 256, applies. Three more steps than
// rows leave room for the heading and the line above or below the rows.
void RPopupWin::measureRows(int labelWidth, int extraColumns, int rowCount) {
  const QFontMetrics metrics(popupFont(1.0f, QFont::Light));
  labelColumn_ = labelWidth + 2 * charWidth_;
  w_ = std::max(labelWidth + extraColumns * charWidth_, 32 * charWidth_);
  lineStep_ = metrics.height() + metrics.leading() - 2;
  h_ = lineStep_ * (rowCount + 3);
}

void RPopupWin::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(0, 0, w_, h_, QColor(255, 255, 200));
  p.setPen(Qt::black);
  // A one-pixel pen draws a rectangle one pixel beyond its width and height, so the size is
  // reduced by 1 to keep the right and bottom edges visible.
  p.drawRect(0, 0, w_ - 1, h_ - 1);
  if (!heading_.empty()) {
    p.setFont(popupFont(1.0f, QFont::DemiBold));
    p.drawText(charWidth_, QFontMetrics(p.font()).height() + topMargin_ - 2, platform::toQString(heading_));
  }
  switch (kind_) {
    case kPopupCruise:
    case kPopupSelectionCriteria: paintRows(p, topMargin_ + 1.75f * lineStep_, labelColumn_, valueColumn_); break;
    case kPopupValue:
    case kPopupGazetteer:
      p.setFont(popupFont(1.0f, kind_ == kPopupGazetteer ? QFont::DemiBold : QFont::Light));
      drawCentred(p, w_ / 2, static_cast<int>(0.45f * h_), platform::toQString(text_));
      break;
    case kPopupVariables: paintAvailability(p); break;
    case kPopupSample: paintSample(p); break;
    default: break;
  }
  QFrame::paintEvent(event);
}

void RPopupWin::paintRows(QPainter& p, float firstRow, int labelX, int valueX) const {
  p.setFont(popupFont(1.0f, QFont::Light));
  float y = firstRow;
  for (const PopupRow& row : rows_) {
    // Labels use colour 0 throughout; only the value takes the row's colour.
    p.setPen(tableColour(0));
    drawRight(p, labelX, static_cast<int>(y), platform::toQString(row.label));
    p.setPen(tableColour(row.colour));
    drawLeft(p, valueX, static_cast<int>(y), platform::toQString(row.value));
    y += static_cast<float>(lineStep_);
  }
}

void RPopupWin::paintAvailability(QPainter& p) const {
  const int cw = charWidth_;
  const bool selected = owner_->collection().selection.validCount > 0;
  const QFont small = popupFont(0.85f, QFont::Light);
  const QFont normal = popupFont(1.0f, QFont::Light);
  int y = topMargin_ + lineStep_ + 7;
  p.translate(2, 0);
  p.setPen(tableColour(0));
  p.setFont(small);
  drawLeft(p, static_cast<int>(0.92f * cw), y, platform::toQString("Type=" + collectionType_));
  // Right edges of the columns, counted back from the window's edge: w_ 400 and characters 8 wide
  // give 344, 368 and 392. The titles here and the values in the loop must keep the same order.
  const int columns[3] = {w_ - 7 * cw, w_ - 4 * cw, w_ - cw};
  if (selected) {
    drawRight(p, w_ - 11 * cw, y, "Availability [%]:");
    const char* titles[3] = {"Val", "Cru", "Sta"};
    for (int i = 0; i < 3; ++i) drawRight(p, columns[i], y, titles[i]);
  }
  for (const AvailabilityRow& row : availability_) {
    // Stepping before drawing puts the first row below the title line.
    y += lineStep_;
    p.setFont(normal);
    drawRight(p, static_cast<int>(3.4f * cw), y, platform::toQString(platform::cformat("%2d:", row.variable)));
    drawLeft(p, static_cast<int>(3.9f * cw), y, platform::toQString(row.label));
    if (!selected) continue;
    p.setFont(small);
    const std::string* values[3] = {&row.selected, &row.cruise, &row.station};
    for (int i = 0; i < 3; ++i) drawRight(p, columns[i], y, platform::toQString(*values[i]));
  }
}

void RPopupWin::paintSample(QPainter& p) const {
  p.translate(1, 0);
  paintRows(p, topMargin_ + (surface_ ? 2.2f : 1.8f) * lineStep_, labelColumn_,
            labelColumn_ + static_cast<int>(0.7f * charWidth_));
  // Iso-surface values are all drawn in black, so the colour legend would explain nothing.
  if (surface_) return;
  const struct {
    const char* word;
    int colour;
    // The last number is the word's centre as a fraction of the window's width, so the legend
    // spreads with the window.
    float at;
  } legend[] = {{"good", 2, 0.13f}, {"unknown", 0, 0.35f}, {"questionable", 5, 0.64f}, {"bad", 4, 0.87f}};
  for (const auto& entry : legend) {
    p.setPen(tableColour(entry.colour));
    drawOnBottom(p, static_cast<int>(entry.at * w_), h_, entry.word);
  }
}

}  // namespace qel
