#pragma once
// The small framed window that opens over the main window when the pointer
// rests on something the program can say more about: a part of the text
// strip, a gazetteer feature on the map. It measures its content, places
// itself inside the main window, shows itself at once and lives until its
// owner deletes it; deleting it repaints the canvas.
#include <QFont>
#include <QFrame>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <string>
#include <vector>

#include "qelmp/views/info/popup_content.h"

namespace qel {

class InfoHost;
struct ViewModel;

// The content of a popup window; any other kind shows nothing.
enum PopupKind {
  kPopupNone = 0,                // what the main window's key toggle opens: 0 x 0 pixels
  kPopupCruise = 2,              // the current station's cruise
  kPopupValue = 3,               // one variable at the current sample
  kPopupGazetteer = 4,           // the name of a gazetteer feature
  kPopupSelectionCriteria = 5,   // the station selection criteria
  kPopupVariables = 7,           // the collection's variables and their availability
  kPopupSample = 8,              // every value of the current sample
};

class RPopupWin : public QFrame {
  Q_OBJECT

 public:
  // feature: the gazetteer feature a kPopupGazetteer window names; model:
  // the view model whose map and iso-surface table the window shows.
  RPopupWin(QWidget* parent, InfoHost* owner, const ViewModel& model, int kind, int feature = -1);
  ~RPopupWin() override;
  RPopupWin(const RPopupWin&) = delete;
  RPopupWin& operator=(const RPopupWin&) = delete;

  int kind() const { return kind_; }
  // The gazetteer feature it names, which the map highlights; -1 for none.
  int feature() const { return feature_; }
  // What it shows: the heading, the one text (kinds 3 and 4), the rows.
  const std::string& heading() const { return heading_; }
  const std::string& text() const { return text_; }
  const std::vector<PopupRow>& rows() const { return rows_; }
  const std::vector<AvailabilityRow>& availability() const { return availability_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont popupFont(float factor, QFont::Weight weight) const;
  void measure();
  void measureRows(int labelWidth, int extraColumns, int rowCount);
  void paintRows(QPainter& p, float firstRow, int labelX, int valueX) const;
  void paintAvailability(QPainter& p) const;
  void paintSample(QPainter& p) const;

  InfoHost* owner_;
  const ViewModel& model_;
  int kind_;
  int feature_;
  int x_ = 0, y_ = 0, w_ = 0, h_ = 0;
  int charWidth_ = 0;
  int labelColumn_ = 0;
  int valueColumn_ = 0;
  int topMargin_ = 0;
  int lineStep_ = 0;
  float fontSize_ = 0.0f;
  std::string heading_;
  std::string text_;
  std::vector<PopupRow> rows_;
  std::vector<AvailabilityRow> availability_;
  std::string collectionType_;
  bool surface_ = false;
};

}  // namespace qel
