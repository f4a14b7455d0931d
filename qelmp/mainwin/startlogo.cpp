/*
 * Paints the start logo and keeps its two files from being read or written needlessly. The
 * rectangle paintStartLogo returns can serve as the area for writeCopy; the part of the shadow
 * that sticks out lies outside it. StartLogoFiles remembers the last bitmap and the last copy
 * written, each with its path.
 */
#include "qelmp/mainwin/startlogo.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/regular_file.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {
namespace {

// Entries 0 (black) and 8 (grey) of the built-in colour table.
const QColor kTextColour(0, 0, 0);
const QColor kTextShadowColour(128, 128, 128);
constexpr double kNameSize = 21.775;  // points
constexpr double kVersionSize = 11.05;
constexpr double kTextShadowOffset = 1.2;  // pixels right and down

void drawCentred(QPainter& painter, const QString& text, QPointF centre, double pointSize, const QString& family) {
  QFont font(family);
  font.setPointSizeF(pointSize);
  painter.setFont(font);
  constexpr double kBox = 4000;  // larger than any text, so the text is centred, never cut
  const auto draw = [&](QPointF at, const QColor& colour) {
    painter.setPen(colour);
    painter.drawText(QRectF(at.x() - kBox / 2, at.y() - kBox / 2, kBox, kBox), Qt::AlignCenter, text);
  };
  // The shadow goes first, so that the black text covers it.
  draw(centre + QPointF(kTextShadowOffset, kTextShadowOffset), kTextShadowColour);
  draw(centre, kTextColour);
}

}  // namespace

QRect paintStartLogo(QPainter& painter, QSize canvas, const QImage& logo, const LogoTexts& texts) {
  // A 400 by 200 logo on an 800 by 600 canvas lands at (200, 200). A null logo gives an empty
  // rectangle, so the shadow fill below paints nothing.
  const QRect area((canvas.width() - logo.width()) / 2, (canvas.height() - logo.height()) / 2, logo.width(),
                   logo.height());
  painter.save();
  painter.fillRect(area.translated(4, 4), kTextColour);
  if (!logo.isNull()) painter.drawImage(area.topLeft(), logo);

  const double halfHeight = logo.height() / 2.0;
  const QPointF centre(area.x() + logo.width() / 2.0, area.y() + halfHeight);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // With that logo the centre is at y 300 and halfHeight is 100: the name is centred at y 260 and
  // the version at y 292.
  drawCentred(painter, texts.name, centre - QPointF(0, 0.4 * halfHeight), kNameSize, texts.fontFamily);
  drawCentred(painter, texts.version, centre - QPointF(0, 0.08 * halfHeight), kVersionSize, texts.fontFamily);
  painter.restore();
  return area;
}

// A failed read is remembered too, as a null image, and is not tried again until another path is
// asked for. The reference is to the member, so asking for another path changes what it shows.
const QImage& StartLogoFiles::bitmap(const std::string& path) {
  if (path != bitmapPath_) {
    std::string bytes;
    bitmap_ = platform::readRegularFile(path, bytes)
                  ? QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))
                  : QImage();
    bitmapPath_ = path;
  }
  return bitmap_;
}

bool StartLogoFiles::copied(const QImage& canvas, const QRect& area) const {
  // Rows can be compared as bytes only with equal size and format, whole bytes per pixel and an
  // area inside the canvas.
  if (copy_.size() != area.size() || copy_.format() != canvas.format() || canvas.depth() % 8 != 0 ||
      !canvas.rect().contains(area))
    return false;
  // Only the area's own bytes are compared, not the padding of a scan line: at 32 bits, 400 pixels
  // make 1600 bytes.
  const size_t pixel = static_cast<size_t>(canvas.depth() / 8), row = pixel * static_cast<size_t>(area.width());
  for (int y = 0; y < area.height(); ++y)
    if (std::memcmp(copy_.constScanLine(y), canvas.constScanLine(area.top() + y) + pixel * area.left(), row) != 0)
      return false;
  return true;
}

void StartLogoFiles::writeCopy(const QImage& canvas, const QRect& area, const std::string& path) {
  std::error_code ec;
  if (path == copyPath_ && copied(canvas, area) && std::filesystem::exists(path, ec)) return;
  // Forgotten before saving, so that after a failed save the next call writes again.
  copyPath_.clear();
  QImage picture = canvas.copy(area);
  if (!picture.save(toQPath(path), "PNG")) return;
  copyPath_ = path;
  copy_ = std::move(picture);
}

}  // namespace qel
