#pragma once
// What the screen shows wrong after a command, judged from the data and the
// windows' ranges and places, sharing nothing with the drawing: the current
// station where its samples lie (current_station_oracle.h); the frame of
// every window drawn, where no later window lies over it; nothing foreign
// over the tick labels and titles left of and below a drawn window (the
// map's colour bar or a place's mark would bring colour there, where only
// the window's black and grey ink stands); and the gazetteer's places on
// the maps that show them, and nowhere else (gazetteer_oracle.h).
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "qelmp/common/run_status.h"
#include "qelmp/common/runstate.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "tests/qelmp/mainwin/window/current_station_oracle.h"
#include "tests/qelmp/mainwin/window/gazetteer_oracle.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"

namespace qel::test {

// A page length in canvas pixels.
inline int pagePixels(float cm) { return static_cast<int>(cm * VX.pixPerPage); }

// A window with the margins of its labels: tick labels and titles left of
// it and below it, a title above it, a colour bar and the stamp right of it.
inline QRect windowWithLabels(const int* box) {
  return boxRect(box).adjusted(-pagePixels(1.6f), -pagePixels(0.5f), pagePixels(2.0f), pagePixels(1.2f));
}

// The drawn windows of the view mode, in drawing order.
inline std::vector<int> drawnWindows(const RAppWindow& window) {
  return drawnWindowsWhere(window, [](const WindowSettings&) { return true; });
}

// Whether p lies on a window drawn after window n, or on the map.
inline bool coveredByAnother(const RAppWindow& window, int n, QPoint p, bool withLabels) {
  const int mode = window.session().runStatus.viewMode();
  for (int m = n + 1; m <= viewModel().windowCounts[mode]; ++m) {
    const WindowSettings& w = viewModel().window(mode, m);
    if (w.valid && w.painted == 1 && (withLabels ? windowWithLabels(w.pixelBox) : boxRect(w.pixelBox)).contains(p))
      return true;
  }
  return false;
}

// Frames of drawn windows that the screen does not show: nine in ten points
// along each frame's sides (those no later window covers) in its axis colour.
inline std::string frameFaults(const RAppWindow& window, const QImage& screen) {
  std::string faults;
  for (const int n : drawnWindows(window)) {
    const WindowSettings& w = viewModel().window(window.session().runStatus.viewMode(), n);
    if (w.axisColor < 0) continue;
    const QRect box = boxRect(w.pixelBox);
    int shown = 0, looked = 0;
    for (int k = 1; k < 20; ++k) {
      const int x = box.left() + box.width() * k / 20, y = box.top() + box.height() * k / 20;
      for (const QPoint p : {QPoint(x, box.top()), QPoint(x, box.bottom()), QPoint(box.left(), y), QPoint(box.right(), y)}) {
        if (coveredByAnother(window, n, p, false)) continue;
        ++looked;
        shown += colourNear(screen, p, paletteColour(w.axisColor), 1) ? 1 : 0;
      }
    }
    if (shown < looked * 9 / 10)
      faults += "window " + std::to_string(n) + ": " + std::to_string(shown) + " of " + std::to_string(looked) +
                " frame points shown; ";
  }
  return faults;
}

// Whether c is ink of colour `ink` on white: the colour itself or a tint
// of it that smoothing leaves on the edges of text and lines, read as the
// part t of the way from white to the ink on its strongest channel.
inline bool inkOrTint(QRgb c, QRgb ink) {
  const int span[3] = {255 - qRed(ink), 255 - qGreen(ink), 255 - qBlue(ink)};
  const int value[3] = {qRed(c), qGreen(c), qBlue(c)};
  const int k = static_cast<int>(std::max_element(span, span + 3) - span);
  const double t = span[k] > 0 ? (255.0 - value[k]) / span[k] : 0.0;
  for (int i = 0; i < 3; ++i)
    if (std::abs(value[i] - (255.0 - t * span[i])) > 12.0) return false;
  return true;
}
inline bool neutral(QRgb c) {
  return std::abs(qRed(c) - qGreen(c)) <= 8 && std::abs(qGreen(c) - qBlue(c)) <= 8 && std::abs(qRed(c) - qBlue(c)) <= 8;
}

// Colour over the strips left of and below drawn windows, where their tick
// labels and titles stand in the window's axis colour, away from the frame
// (a sample's cross reaches over it), other windows and their labels, and
// the map.
inline std::string labelFaults(const RAppWindow& window, const QImage& screen) {
  std::string faults;
  // The map with its labels, and its own stamp just right of it.
  const MapSettings& m = viewModel().map;
  const QRect map =
      m.painted == 1 ? boxRect(m.pixelBox).adjusted(-pagePixels(1.6f), -pagePixels(0.5f), pagePixels(0.3f), pagePixels(1.2f))
                     : QRect();
  for (const int n : drawnWindows(window)) {
    const WindowSettings& w = viewModel().window(window.session().runStatus.viewMode(), n);
    const QRect box = boxRect(w.pixelBox);
    const QRgb axis = paletteColour(std::max(w.axisColor, 0));
    // The cross of the current sample reaches this far over the frame.
    const int gap = window.canvas()->markers.crossHalf + 2;
    const QRect left(QPoint(box.left() - pagePixels(1.6f), box.top() - pagePixels(0.3f)),
                     QPoint(box.left() - gap, box.bottom() + pagePixels(1.2f)));
    const QRect below(QPoint(box.left() - gap, box.bottom() + gap), QPoint(box.right(), box.bottom() + pagePixels(1.2f)));
    int coloured = 0;
    QPoint first;
    for (const QRect& strip : {left & screen.rect(), below & screen.rect()})
      for (int y = strip.top(); y <= strip.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = strip.left(); x <= strip.right(); ++x) {
          const QPoint p(x, y);
          if (neutral(line[x]) || inkOrTint(line[x], axis) || map.contains(p)) continue;
          bool elsewhere = false;
          for (const int other : drawnWindows(window))
            elsewhere = elsewhere ||
                        (other != n &&
                         windowWithLabels(viewModel().window(window.session().runStatus.viewMode(), other).pixelBox)
                             .contains(p));
          if (elsewhere) continue;
          if (coloured++ == 0) first = p;
        }
      }
    if (coloured > 0)
      faults += "window " + std::to_string(n) + ": " + std::to_string(coloured) +
                " coloured pixels over its labels, the first at (" + std::to_string(first.x()) + ", " +
                std::to_string(first.y()) + "); ";
  }
  return faults;
}

// Everything above as text; empty when the screen shows it all right. With
// places, the gazetteer's places in markColour when the window shows them.
inline std::string displayFaults(RAppWindow& window, const std::vector<GazetteerPlace>& places, QRgb markColour) {
  if (!window.session().collection.isOpen || window.session().runStatus.runState() != kRunIdle)
    return currentStationFaults(window);
  const QImage screen = screenPixels(window, window.canvas()->rect());
  std::string faults = currentStationFaults(window, &screen);
  faults += frameFaults(window, screen) + labelFaults(window, screen);
  if (window.display().gazetteerShown && !places.empty())
    faults += gazetteerFaults(window, screen, places, markColour, false);
  return faults;
}

// What the screen shows wrong while a box asks in the middle of a command:
// the current station where its samples lie, and every drawn window's frame.
inline std::string screenFaultsWhileAsked(RAppWindow& window) {
  if (!window.session().collection.isOpen) return {};
  const QImage screen = screenPixels(window, window.canvas()->rect());
  return currentStationFaults(window, &screen, true) + frameFaults(window, screen);
}

}  // namespace qel::test
