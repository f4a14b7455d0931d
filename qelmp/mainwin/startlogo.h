#pragma once
// The start logo: the installation's bitmap centred on the canvas with a
// shadow, and the product name and version written onto it.
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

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

// The logo's files, each handled once in a run: the logo is shown at the
// start and again at every opening of a collection, and neither the
// installation's bitmap nor the painted copy changes in between.
class StartLogoFiles {
 public:
  // The bitmap at path, read at its first use there; null when unreadable.
  const QImage& bitmap(const std::string& path);
  // The logo painted in area of canvas written as a PNG at path, unless
  // these very pixels were written there last and the file is still there.
  void writeCopy(const QImage& canvas, const QRect& area, const std::string& path);

 private:
  bool copied(const QImage& canvas, const QRect& area) const;

  std::string bitmapPath_;
  QImage bitmap_;
  std::string copyPath_;
  QImage copy_;
};

}  // namespace qel
