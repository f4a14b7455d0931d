/*
 * Runs Ghostscript as a separate process to turn documents into images or into positioned text
 * that tests can check. Both kinds of rendering share one function and differ only in their page
 * options. Output files are written next to the document under its name with an added ending, and
 * a failed run gives a null image or an empty list.
 */
#include "tests/support/ghostscript.h"

#include <QChar>
#include <QRegularExpression>
#include <QString>

#include "platform/process.h"
#include "tests/support/test_paths.h"

namespace qel::test {
namespace {

QImage renderWith(const std::string& path, int dpi, const std::vector<std::string>& options) {
  // Raw PPM holds the same pixels as a 24-bit PNG without compressing them in
  // Ghostscript and inflating them here again.
  const std::string ppm = path + ".ppm";
  // Without -dNOPAUSE and -dBATCH Ghostscript would wait for input after a page or at the end, and
  // the test would hang.
  std::vector<std::string> args{"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=ppmraw"};
  // Ghostscript handles its arguments in order, so the options have to come before the document's
  // path.
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("-r" + std::to_string(dpi));
  args.push_back("-sOutputFile=" + ppm);
  args.push_back(path);
  const auto result = platform::runProcess(args, "", true);
  if (!result.started || result.exitCode != 0) return QImage();
  return QImage(QString::fromStdString(ppm));
}

// The character of an attribute value with its XML escapes resolved.
QString unescaped(const QString& value) {
  static const QRegularExpression numeric("&#x([0-9a-fA-F]+);");
  QString out = value;
  // Each replacement changes the length of the text, so the search starts again on the new text
  // until no numeric escape is left.
  for (auto m = numeric.match(out); m.hasMatch(); m = numeric.match(out))
    out.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toUInt(nullptr, 16)));
  // The ampersand is resolved last; done first, "&amp;lt;" would become "&lt;" and then wrongly
  // "<".
  out.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&apos;", "'").replace("&amp;", "&");
  return out;
}

}  // namespace

bool ghostscriptAvailable() {
  // The static variable keeps the answer, so Ghostscript is started for this question only once
  // per process.
  static const bool available = [] {
    const auto result = platform::runProcess({"gs", "--version"}, "", true);
    return result.started && result.exitCode == 0;
  }();
  return available;
}

// The A4 page is fixed, so a page size set in the document does not change the size of the image.
QImage renderPostScript(const std::string& path, int dpi) {
  return renderWith(path, dpi, {"-sPAPERSIZE=a4", "-dFIXEDMEDIA"});
}

// The image is cropped to the bounding box of the document instead of showing a whole page.
QImage renderEncapsulated(const std::string& path, int dpi) { return renderWith(path, dpi, {"-dEPSCrop"}); }

std::vector<TextRun> documentText(const std::string& path) {
  const std::string listing = path + ".txt";
  // Text format 0 gives an XML-like listing with one element for each span and each character,
  // which the two patterns below read line by line.
  const auto result = platform::runProcess({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite",
                                            "-sPAPERSIZE=a4", "-dFIXEDMEDIA", "-dTextFormat=0",
                                            "-sOutputFile=" + listing, path},
                                           "", true);
  if (!result.started || result.exitCode != 0) return {};
  static const QRegularExpression span(
      R"re(<span bbox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)" font="([^"]*)" size="([-\d.]+)")re");
  static const QRegularExpression character(R"re(<char [^>]*c="([^"]*)"/>)re");
  std::vector<TextRun> runs;
  for (const QString& line : QString::fromUtf8(readFile(listing)).split('\n')) {
    if (const auto m = span.match(line); m.hasMatch()) {
      const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
      const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
      // A run starts with empty text, which the character lines after it fill. The box is
      // normalized so that its width and height are not negative, while the separate point keeps
      // the first corner as listed.
      runs.push_back({QString(), m.captured(5).toStdString(), QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized(),
                      QPointF(x0, y0), m.captured(6).toDouble()});
    } else if (const auto c = character.match(line); c.hasMatch() && !runs.empty()) {
      // A character belongs to the latest span; one listed before any span is ignored.
      runs.back().text += unescaped(c.captured(1));
    }
  }
  return runs;
}

}  // namespace qel::test
