#pragma once
// The start logo: the installation's bitmap centred on the canvas with a
// shadow, and the product name and version written onto it.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

namespace qel {

// The bitmap in the program folder.
inline constexpr char kLogoBitmapName[] = "qel.bmp";
// The copy of the painted logo in the temporary directory (the version box shows it).
inline constexpr char kLogoPictureName[] = "QELmplogo.png";

struct LogoTexts {
  QString name;     // large, 0.4 logo half-heights above the centre
  QString version;  // small, 0.08 half-heights above the centre
  QString fontFamily;
};

// Paints logo centred on canvas: a shadow 4 pixels down and right, the
// bitmap, then each text centred at the logo's horizontal centre, first as a
// grey shadow and then in black. A null logo is a logo of size zero: the
// texts still go to the canvas centre. Returns the logo's rectangle.
QRect paintStartLogo(QPainter& painter, QSize canvas, const QImage& logo, const LogoTexts& texts);

}  // namespace qel
