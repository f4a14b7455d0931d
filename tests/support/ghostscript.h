#pragma once
// Ghostscript's picture of a PostScript file, and the text it finds in a
// PostScript or PDF file, for the tests of what the program writes.
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <string>
#include <vector>

namespace qel::test {

// Whether Ghostscript can be run.
bool ghostscriptAvailable();
// Ghostscript's picture of a PostScript file on an A4 page at dpi (null when
// gs failed, for instance on an error in the PostScript).
QImage renderPostScript(const std::string& path, int dpi);
// The picture of an Encapsulated PostScript file cut to its bounding box
// (gs -dEPSCrop), or of a PDF file's page, at dpi; null when gs failed.
QImage renderEncapsulated(const std::string& path, int dpi);

// A run of characters in one font as Ghostscript shows it: the text (the
// glyphs' Unicode characters), the font's name and size, the run's baseline
// box and where its baseline starts, in points from the top left corner of
// an A4 page (y down).
struct TextRun {
  QString text;
  std::string font;
  QRectF box;
  QPointF start;
  double size = 0;
};
// The text runs of every page of a PostScript or PDF file, on A4 pages as
// renderPostScript draws them (empty when gs failed).
std::vector<TextRun> documentText(const std::string& path);

}  // namespace qel::test
