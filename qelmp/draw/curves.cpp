/*
 * Passes curves and arrows to the library over a device made for each call, derives a default font
 * size from the page, and finds an installed font family by part of its name. The font size reads
 * the page lengths in VX and VY, so it fits only once the page is set up.
 */
#include "qelmp/draw/curves.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include "bromlet/drawing/primitives.h"
#include "bromlet/drawing_state.h"
#include "platform/font_standins.h"
#include "platform/latin1.h"
#include "qelmp/draw/canvas_device.h"
#include "qelmp/draw/drawing_state.h"

namespace qel {

void DrawCurve(QPainter* p, PostScriptStream* ps, const float* x, const float* y, int n, float missing,
               int symbol, float symbolSize, int widthIndex) {
  const auto dev = canvasDevice(p, ps);
  bromlet::drawing::DrawCurve(*dev, x, y, n, missing, symbol, symbolSize, widthIndex);
}

void DrawArrows(QPainter* p, int n, const float* x, const float* y, const float* length, const float* angle) {
  const auto dev = canvasDevice(p, nullptr);
  bromlet::drawing::DrawArrows(*dev, x, y, length, angle, n);
}

double DfltFontSize(float width, float height) {
  // Before any page is set up: the size for a viewport that fills the page.
  if (!(VX.pageLength > 0.0f) || !(VY.pageLength > 0.0f)) return std::pow(1.5, 0.49) * 14.0;
  // A viewport half as wide and half as high as the page gives 0.75 to the power 0.49, times 14:
  // about 12.2 points.
  const double size = std::pow((width / VX.pageLength + height / VY.pageLength) * 0.75, 0.49);
  double factor = 1.0;
  // Only one side shrinks the text, the height taking precedence: a page twice the reference
  // height gets the factor 0.71, however wide it is.
  if (VY.pageLength > mCGSCanvas.refPageHeight) {
    factor = std::sqrt(mCGSCanvas.refPageHeight / VY.pageLength);
  } else if (VX.pageLength > mCGSCanvas.refPageWidth) {
    factor = std::sqrt(mCGSCanvas.refPageWidth / VX.pageLength);
  }
  return size * factor * 14.0;
}

void FindFontFamily(char* out, std::size_t capacity, const char* text) {
  const QStringList families = QFontDatabase::families();
  // A capacity of 0 must stop here, since capacity - 1 below would wrap round to a huge length.
  if (families.isEmpty() || capacity == 0) return;
  const auto copy = [&](const QString& family) {
    const std::string name = platform::fromQString(family);
    // A name too long is cut to leave room for the closing null byte.
    const std::size_t k = std::min(name.size(), capacity - 1);
    std::memcpy(out, name.data(), k);
    out[k] = '\0';
  };
  const auto firstContaining = [&](std::string_view part) {
    const QString wanted = platform::toQString(part);
    return std::ranges::find_if(families, [&](const QString& f) { return f.contains(wanted, Qt::CaseInsensitive); });
  };
  // The fallback is written first and a match overwrites it, so out holds a family even when both
  // searches fail.
  copy(families.front());
  if (const auto found = firstContaining(text); found != families.end()) {
    copy(*found);
    return;
  }
  // A Windows face this machine has under another name is found by that name.
  for (const std::string_view standIn : platform::fontStandIns(text)) {
    if (const auto found = firstContaining(standIn); found != families.end()) {
      copy(*found);
      return;
    }
  }
}

}  // namespace qel
