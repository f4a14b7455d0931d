#pragma once
// Whether neighbouring tick labels of an axis read alike, judged on the
// words the layout draws (drawn_words.h): below the frame of the map and of
// every drawn window the words with a digit on one baseline are the labels
// of its horizontal axis, left of the frame those standing on one line
// (turned labels on one baseline, level ones ending at one column) the
// labels of its vertical axis; each label must differ from the next.
#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "qelmp/common/run_status.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/drawn_words.h"
#include "tests/qelmp/mainwin/window/gazetteer_oracle.h"

namespace qel::test {

// The framed areas whose axes are labelled: the map when drawn, then the
// drawn windows of the view mode, each with its name.
inline std::vector<std::pair<std::string, QRect>> labelledFrames(const RAppWindow& window) {
  std::vector<std::pair<std::string, QRect>> frames;
  if (viewModel().map.painted == 1) frames.emplace_back("map", boxRect(viewModel().map.pixelBox));
  const int mode = window.session().runStatus.viewMode();
  for (const int n : drawnWindowsWhere(window, [](const WindowSettings&) { return true; }))
    frames.emplace_back("window " + std::to_string(n), boxRect(viewModel().window(mode, n).pixelBox));
  return frames;
}

inline bool holdsDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Labels by the line they stand on: their place along the axis and text.
template <typename Line>
using LabelLines = std::map<Line, std::vector<std::pair<double, std::string>>>;

// Neighbours alike among the labels of each line, ordered along the axis.
template <typename Line>
std::string repeatsAlong(const std::string& axis, LabelLines<Line> lines) {
  std::string faults;
  for (auto& [line, labels] : lines) {
    std::sort(labels.begin(), labels.end());
    for (size_t k = 1; k < labels.size(); ++k)
      if (labels[k].second == labels[k - 1].second)
        faults += axis + ": neighbouring labels both read \"" + labels[k].second + "\"; ";
  }
  return faults;
}

inline std::string tickLabelFaults(const RAppWindow& window, const std::vector<DrawnWord>& words) {
  const double cm = VX.pixPerPage;
  std::string faults;
  for (const auto& [name, frame] : labelledFrames(window)) {
    LabelLines<long> below;  // by baseline row
    LabelLines<std::pair<long, bool>> left;  // by column, level or turned
    for (const DrawnWord& w : words) {
      if (!holdsDigit(w.text)) continue;
      const QPointF middle = (w.start + w.end) / 2.0;
      if (w.level() && w.start.y() > frame.bottom() && w.start.y() < frame.bottom() + 1.0 * cm &&
          middle.x() > frame.left() - 0.5 * cm && middle.x() < frame.right() + 0.5 * cm)
        below[std::lround(w.start.y())].emplace_back(middle.x(), w.text);
      // A level label ends at the axis's column, a turned one stands on it.
      const double column = w.level() ? w.end.x() : w.start.x();
      if (column <= frame.left() && column > frame.left() - 1.6 * cm && middle.y() > frame.top() - 0.3 * cm &&
          middle.y() < frame.bottom() + 0.3 * cm)
        left[{std::lround(column), w.level()}].emplace_back(middle.y(), w.text);
    }
    faults += repeatsAlong(name + " below", below) + repeatsAlong(name + " left", left);
  }
  return faults;
}

// The tick label oracle over the layout drawn as it stands. The layout is
// drawn once more only when the canvas image changed since the last look.
class TickLabelJudge {
 public:
  std::string faults(RAppWindow& window) {
    const QImage& canvas = *window.canvas()->pixmap;
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(canvas.constBits()), canvas.sizeInBytes()));
    hash.addData(QByteArray::number(window.session().runStatus.viewMode()));
    const QByteArray key = hash.result();
    if (key != lastKey_) {
      lastKey_ = key;
      lastFaults_ = tickLabelFaults(window, layoutWords(window));
    }
    return lastFaults_;
  }

 private:
  QByteArray lastKey_;
  std::string lastFaults_;
};

}  // namespace qel::test
