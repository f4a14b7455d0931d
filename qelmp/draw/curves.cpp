#include "qelmp/draw/curves.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "bromlet/drawing_state.h"
#include "platform/cnumeric.h"
#include "platform/font_standins.h"
#include "platform/latin1.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/symbols.h"

namespace qel {

using platform::cformat;

void DrawCurve(QPainter* p, PostScriptStream* ps, const float* x, const float* y, int n, float missing,
               int symbol, float symbolSize, int widthIndex) {
  if (widthIndex >= 0 && n >= 2) {
    const auto kept = [&](int i) { return x[i] != missing && y[i] != missing; };
    if (p) {
      float pageWidth = 0;
      QPen pen(currentColor, bromlet::PixelLineWidth(widthIndex, &pageWidth), Qt::SolidLine);
      pen.setJoinStyle(Qt::RoundJoin);
      p->save();
      smoothLines(p);
      p->setPen(pen);
      QPolygon line;
      line.reserve(n);
      for (int i = 0; i < n; ++i) {
        if (kept(i)) line.append(QPoint(VX.pixel(x[i]), VY.pixel(y[i])));
      }
      p->drawPolyline(line);
      p->restore();
    }
    if (ps) {
      std::string path = std::string(psLineWidthName(widthIndex)) + "\nnp\n";
      bool first = true;
      for (int i = 0; i < n; ++i) {
        if (!kept(i)) continue;
        path += cformat(first ? "%g %g M\n" : "%g %g L\n", x[i], y[i]);
        first = false;
      }
      ps->write(path + "stroke\n");
    }
  }
  if (symbol >= 1 && symbol <= 8 && symbolSize > 0.0f) DrawSymbols(p, ps, x, y, n, symbol, symbolSize * 0.1f);
}

void DrawArrows(QPainter* p, int n, const float* x, const float* y, const float* length, const float* angle) {
  if (!p) return;
  p->save();
  smoothLines(p);
  p->setPen(currentPen(mCGS.lineWidth));
  const auto pixel = [](float u, float v) { return QPoint(VX.pixel(u), VY.pixel(v)); };
  for (int i = 0; i < n; ++i) {
    if (!(std::fabs(length[i]) > 0.05f)) continue;
    const double a = angle[i] * std::numbers::pi / 180.0;
    const float half = mCGS.sizeScale * length[i] * 0.5f;
    const float dx = static_cast<float>(std::cos(a) * VX.userPerPage * half);
    const float dy = static_cast<float>(std::sin(a) * VY.userPerPage * half);
    const QPoint tip = pixel(x[i] + dx, y[i] + dy);
    p->drawLine(pixel(x[i] - dx, y[i] - dy), tip);
    // Barbs reach back 0.8 of the half length and sideways 0.2 of it.
    const float baseX = x[i] + 0.2f * dx, baseY = y[i] + 0.2f * dy;
    const float bx = static_cast<float>(-std::sin(a) * half * VX.userPerPage * 0.2);
    const float by = static_cast<float>(std::cos(a) * half * VY.userPerPage * 0.2);
    p->drawLine(tip, pixel(baseX + bx, baseY + by));
    p->drawLine(tip, pixel(baseX - bx, baseY - by));
  }
  p->restore();
}

double DfltFontSize(float width, float height) {
  // Before any page is set up: the size for a viewport that fills the page.
  if (!(VX.pageLength > 0.0f) || !(VY.pageLength > 0.0f)) return std::pow(1.5, 0.49) * 14.0;
  const double size = std::pow((width / VX.pageLength + height / VY.pageLength) * 0.75, 0.49);
  double factor = 1.0;
  if (VY.pageLength > mCGSCanvas.refPageHeight) {
    factor = std::sqrt(mCGSCanvas.refPageHeight / VY.pageLength);
  } else if (VX.pageLength > mCGSCanvas.refPageWidth) {
    factor = std::sqrt(mCGSCanvas.refPageWidth / VX.pageLength);
  }
  return size * factor * 14.0;
}

void FindFontFamily(char* out, std::size_t capacity, const char* text) {
  const QStringList families = QFontDatabase::families();
  if (families.isEmpty() || capacity == 0) return;
  const auto copy = [&](const QString& family) {
    const std::string name = platform::fromQString(family);
    const std::size_t k = std::min(name.size(), capacity - 1);
    std::memcpy(out, name.data(), k);
    out[k] = '\0';
  };
  const auto firstContaining = [&](std::string_view part) {
    const QString wanted = platform::toQString(part);
    return std::ranges::find_if(families, [&](const QString& f) { return f.contains(wanted, Qt::CaseInsensitive); });
  };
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
