/*
 * Turns graphics objects into text sections and back. Writing goes through gobjectSection, which
 * the export wraps with header lines and a comment from the user. Reading goes through a scanner
 * that walks the text once: readSection picks a reader by the keyword in the header line, and that
 * reader makes an object in the shared table and fills it key by key. Writer and readers are tied
 * together by the order of the keys, so a change to one side needs the same change on the other.
 * Paths and symbol sets are scanned twice, because their point count must be known before the
 * object is made.
 */
#include "qelmp/views/objects/gob_file.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <unistd.h>
#include <vector>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "platform/regular_file.h"
#include "qelmp/collection/user_file.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/smpledit.h"

namespace qel {
namespace {

using platform::cformat;

// A longer line is handed out in pieces: line() returns 255 characters and the next call goes on
// from there.
constexpr size_t kLineLength = 255;
// Symbol sets share this limit although their nPts is 32 bits wide.
constexpr int kMaxPathPoints = INT16_MAX;

// On a map -30 becomes 330; elsewhere it stays -30.
float stored(float lon, bool map) { return map && lon < 0.0f ? lon + 360.0f : lon; }

// Window -1 is a real value and gets its lines; the export passes -2 to leave both out.
std::string windowLines(int parentWin, int coordsWin) {
  return parentWin >= -1 ? cformat("iParentWin=%d\niCoordsWin=%d\n", parentWin, coordsWin) : std::string();
}

std::string pointLines(const std::vector<float>& x, const std::vector<float>& y, int n, bool map) {
  std::string lines;
  for (int i = 0; i < n && i < static_cast<int>(x.size()); ++i)
    lines += cformat("%g %g\n", stored(x[static_cast<size_t>(i)], map), y[static_cast<size_t>(i)]);
  return lines;
}

// The file's text as the reader walks it: whole lines of at most 255
// characters, or fields that skip white space and line ends before them.
class GobScanner {
 public:
  // Keeps a reference, so the text must outlive the scanner.
  explicit GobScanner(const std::string& text) : text_(text) {}

  bool atEnd() const { return at_ >= text_.size(); }
  size_t position() const { return at_; }
  void seek(size_t at) { at_ = at; }
  // The rest of the current line, at most 255 characters, with its line end.
  bool line(std::string& out) {
    if (atEnd()) return false;
    const size_t end = std::min(text_.find('\n', at_), text_.size());
    const size_t stop = std::min(end + 1, std::min(text_.size(), at_ + kLineLength));
    out = text_.substr(at_, stop - at_);
    at_ = stop;
    return true;
  }
  // "key=" and a number after white space; false (nothing taken beyond the
  // white space) when the text does not match.
  bool field(const char* key, int& value) {
    return number(key, [&](const char* s, char** end) {
      const long v = std::strtol(s, end, 10);
      if (*end != s) value = static_cast<int>(v);
    });
  }
  bool field(const char* key, int16_t& value) {
    int v = value;
    if (!field(key, v)) return false;
    value = static_cast<int16_t>(v);
    return true;
  }
  bool field(const char* key, float& value) {
    return number(key, [&](const char* s, char** end) {
      float v = 0;
      int used = 0;
      // %n gives the number of characters used, which becomes the end pointer. After a failed scan
      // the end equals the start, and number() reports no match.
      if (platform::csscanf(s, "%g%n", &v, &used) == 1) {
        value = v;
        *end = const_cast<char*>(s) + used;
      } else {
        *end = const_cast<char*>(s);
      }
    });
  }
  // A "%g %g" pair.
  bool pair(float& x, float& y) { return field("", x) && field("", y); }
  void skipSpace() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }

 private:
  // On success at_ stands directly behind the value with the line end unread; the next field skips
  // it as white space. For "  x=12.5" and the key "x=" the scanner passes two blanks, matches two
  // characters, parses 12.5 and stops after the 5. An empty key matches anywhere, which is how
  // pair reads bare numbers. If nothing behind the key can be parsed, at_ stays in front of the
  // key.
  template <typename Parse>
  bool number(const char* key, Parse parse) {
    skipSpace();
    const size_t length = std::strlen(key);
    if (text_.compare(at_, length, key) != 0) return false;
    const char* start = text_.c_str() + at_ + length;
    char* end = const_cast<char*>(start);
    parse(start, &end);
    if (end == start) return false;
    at_ = static_cast<size_t>(end - text_.c_str());
    return true;
  }

  const std::string& text_;
  size_t at_ = 0;
};

// The text after the first "=" of the next line, without its line end.
void readText(GobScanner& in, char (&text)[256]) {
  std::string line;
  in.line(line);
  // The first equals sign ends the key, so the text itself may hold others: "Text=a=b" gives "a=b"
  // with either kind of line end. A line without one gives an empty text.
  const size_t equal = line.find('=');
  std::string value = equal == std::string::npos ? std::string() : line.substr(equal + 1);
  value = value.substr(0, std::min(value.find('\n'), value.find('\r')));
  std::snprintf(text, sizeof text, "%s", value.c_str());
}

// A parentWin of -1 or more means that the caller has already placed the object, and the two lines
// are not looked for.
template <typename Body>
void readWindows(GobScanner& in, Body& b, int parentWin) {
  if (parentWin >= -1) return;
  in.field("iParentWin=", b.iParentWin) && in.field("iCoordsWin=", b.iCoordsWin);
}

// Reads as many pairs as the arrays were made for. The first one that does not scan ends the
// reading, and the points after it keep the values they were made with.
bool readPoints(GobScanner& in, std::vector<float>& x, std::vector<float>& y) {
  for (size_t i = 0; i < x.size(); ++i)
    if (!in.pair(x[i], y[i])) return false;
  return true;
}

int readAnnotation(GobScanner& in, int parentWin, int coordsWin) {
  GObject* o = gobjectTable().create(GO_ANNOTATION, -1, parentWin, coordsWin, 0, 0, 0);
  if (!o) return 0;
  auto& a = std::get<GOAnnotation>(o->body);
  readText(in, a.Text);
  // The chain stops at the first key that does not match, so the order must be the one
  // gobjectSection writes. If ptSize were missing, Orientation and the keys after it would keep
  // their values from create, and the unread lines would end the import, because readSection finds
  // no keyword in them.
  in.field("clip=", a.clip) && in.field("iOrder=", a.iOrder) && in.field("isFixed=", a.isFixed) &&
      in.field("x=", a.x) && in.field("y=", a.y) && in.field("ptSize=", a.ptSize) &&
      in.field("Orientation=", a.Orientation) && in.field("textAlign=", a.textAlign) &&
      in.field("textColor=", a.textColor) && in.field("bckgrdColor=", a.bckgrdColor) &&
      in.field("frameColor=", a.frameColor) && in.field("frameWidth=", a.frameWidth);
  readWindows(in, a, parentWin);
  return 1;
}

int readSymbol(GobScanner& in, int parentWin, int coordsWin) {
  GObject* o = gobjectTable().create(GO_SYMBOL, 0, parentWin, coordsWin, 0, 0, 1);
  if (!o) return 0;
  auto& s = std::get<GOSymbol>(o->body);
  in.field("clip=", s.clip) && in.field("iOrder=", s.iOrder) && in.field("isFixed=", s.isFixed) &&
      in.field("x=", s.x) && in.field("y=", s.y) && in.field("symbolNo=", s.symbolNo) &&
      in.field("symbolSize=", s.symbolSize) && in.field("FillColor=", s.FillColor) &&
      in.field("BorderColor=", s.BorderColor) && in.field("BorderWidth=", s.BorderWidth);
  readWindows(in, s, parentWin);
  return 1;
}

// create was given window 0 for both, so the real windows are set here, before readWindows may
// replace them with the text's own.
template <typename Body>
void takeWindows(Body& b, int parentWin, int coordsWin) {
  b.owner = 0;
  b.iParentWin = parentWin;
  b.iCoordsWin = coordsWin;
}

// The key lines of a path into its body; the number of points scanned too.
void scanPathKeys(GobScanner& in, GOPath& p, int& nPts, int& nStroke) {
  in.field("clip=", p.clip) && in.field("iOrder=", p.iOrder) && in.field("isFixed=", p.isFixed) &&
      in.field("doSmooth=", p.doSmooth) && in.field("LineColor=", p.LineColor) &&
      in.field("LineType=", p.LineType) && in.field("LineWidth=", p.LineWidth) &&
      in.field("FillColor=", p.FillColor) && in.field("nPts=", nPts) && in.field("nStrokePts=", nStroke);
}

int readPath(GobScanner& in, int type, int parentWin, int coordsWin) {
  // The keys are scanned twice: for the point count that the object is made
  // with, then into the new object, whose unscanned fields keep the values
  // it was made with.
  const size_t keys = in.position();
  GOPath scanned;
  int nPts = 0, nStroke = 0;
  scanPathKeys(in, scanned, nPts, nStroke);
  // A count the path's 16-bit fields cannot hold is refused before anything is made.
  if (nPts < 0 || nPts > kMaxPathPoints || nStroke < 0 || nStroke > kMaxPathPoints) return 0;
  GObject* o = gobjectTable().create(type, 0, 0, 0, scanned.iOrder, scanned.isFixed, nPts);
  if (!o) return 0;
  auto& p = std::get<GOPath>(o->body);
  in.seek(keys);
  // Primed from the new object so that a text without nStrokePts leaves the value from create in
  // place.
  nStroke = p.nStrokePts;
  scanPathKeys(in, p, nPts, nStroke);
  p.nStrokePts = static_cast<int16_t>(nStroke);
  takeWindows(p, parentWin, coordsWin);
  readWindows(in, p, parentWin);
  readPoints(in, p.x, p.y);
  return 1;
}

void scanSymbolSetKeys(GobScanner& in, GOSymbolSet& s, int& nPts) {
  in.field("clip=", s.clip) && in.field("iOrder=", s.iOrder) && in.field("isFixed=", s.isFixed) &&
      in.field("addToLegends=", s.addToLegends) && in.field("symbolNo=", s.symbolNo) &&
      in.field("symbolSize=", s.symbolSize) && in.field("LineColor=", s.LineColor) &&
      in.field("LineType=", s.LineType) && in.field("LineWidth=", s.LineWidth) &&
      in.field("FillColor=", s.FillColor) && in.field("BorderColor=", s.BorderColor) &&
      in.field("BorderWidth=", s.BorderWidth) && in.field("nPts=", nPts);
}

int readSymbolSet(GobScanner& in, int parentWin, int coordsWin) {
  char text[256] = {};
  readText(in, text);
  const size_t keys = in.position();
  GOSymbolSet scanned;
  int nPts = 0;
  scanSymbolSetKeys(in, scanned, nPts);
  if (nPts < 0 || nPts > kMaxPathPoints) return 0;
  GObject* o = gobjectTable().create(GO_SYMBOLSET, 0, 0, 0, 0, 0, nPts);
  if (!o) return 0;
  auto& s = std::get<GOSymbolSet>(o->body);
  std::memcpy(s.Text, text, sizeof text);
  in.seek(keys);
  scanSymbolSetKeys(in, s, nPts);
  // The second scan wrote to the local nPts; the object's count is set from the arrays that were
  // made, so the two agree.
  s.nPts = static_cast<int32_t>(s.x.size());
  takeWindows(s, parentWin, coordsWin);
  readWindows(in, s, parentWin);
  readPoints(in, s.x, s.y);
  // Legend sets show the text and style of symbol sets, so they are rebuilt once the new set is
  // complete.
  gobjectTable().rebuildLegendSets();
  return 1;
}

// One section from the header line on; 0 at the end of the text or for a
// line without a section keyword.
int readSection(GobScanner& in, int parentWin, int coordsWin) {
  std::string header;
  if (!in.line(header)) return 0;
  // The keyword may stand anywhere in the line, which the export relies on: its comment runs
  // straight into the section header.
  const auto has = [&](const char* keyword) { return header.find(keyword) != std::string::npos; };
  if (has(":ANNOTATION")) return readAnnotation(in, parentWin, coordsWin);
  if (has(":SINGLESYMBOL")) return readSymbol(in, parentWin, coordsWin);
  if (has(":POLYLINE") || has(":POLYGON"))
    return readPath(in, has(":POLYLINE") ? GO_POLYLINE : GO_POLYGON, parentWin, coordsWin);
  if (has(":SYMBOLSET")) return readSymbolSet(in, parentWin, coordsWin);
  return 0;
}

// A file that can be written: writable where it exists, else in a writable folder.
bool writablePath(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::exists(path, error)) return ::access(path.c_str(), W_OK) == 0 && !fs::is_directory(path, error);
  // A bare file name has no folder part, so the current directory is tested.
  const fs::path folder = fs::path(path).parent_path();
  return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

// The comment asked for, trimmed; empty when cancelled.
std::string askComment() {
  // Cleared first, because a result of 1 left from an earlier dialog would pass for an accepted
  // comment.
  DlgParamBlock.result = 0;
  DlgParamBlock.setCaption("Enter Object Description or Comment");
  DlgParamBlock.setText("");
  smpleditDlg dialog;
  platform::prompter().runDialog(dialog);
  if (DlgParamBlock.result != 1) return {};
  char text[256] = {};
  std::snprintf(text, sizeof text, "%s", DlgParamBlock.text);
  return bromlet::Tstrip(text);
}

}  // namespace

// The keys must keep the order of the readers' field chains, and the window lines must stay
// between keys and points, since readPath and readSymbolSet look for them there.
std::string gobjectSection(const GObject& o, bool map, int parentWin, int coordsWin) {
  const std::string windows = windowLines(parentWin, coordsWin);
  switch (o.type) {
    case GO_ANNOTATION: {
      const auto& a = std::get<GOAnnotation>(o.body);
      return cformat(":ANNOTATION\nText=%s\nclip=%d\niOrder=%d\nisFixed=%d\nx=%g\ny=%g\nptSize=%d\nOrientation=%g\n"
                     "textAlign=%d\ntextColor=%d\nbckgrdColor=%d\nframeColor=%d\nframeWidth=%d\n",
                     a.Text, a.clip, a.iOrder, a.isFixed, stored(a.x, map), a.y, a.ptSize, a.Orientation,
                     a.textAlign, a.textColor, a.bckgrdColor, a.frameColor, a.frameWidth) +
             windows;
    }
    case GO_SYMBOL: {
      const auto& s = std::get<GOSymbol>(o.body);
      return cformat(":SINGLESYMBOL\nclip=%d\niOrder=%d\nisFixed=%d\nx=%g\ny=%g\nsymbolNo=%d\nsymbolSize=%g\n"
                     "FillColor=%d\nBorderColor=%d\nBorderWidth=%d\n",
                     s.clip, s.iOrder, s.isFixed, stored(s.x, map), s.y, s.symbolNo, s.symbolSize, s.FillColor,
                     s.BorderColor, s.BorderWidth) +
             windows;
    }
    // GO_LINE shares the :POLYLINE header, so a line comes back from a file as a polyline.
    case GO_LINE:
    case GO_POLYLINE:
    case GO_POLYGON: {
      const auto& p = std::get<GOPath>(o.body);
      return cformat("%s\nclip=%d\niOrder=%d\nisFixed=%d\ndoSmooth=%d\nLineColor=%d\nLineType=%d\nLineWidth=%d\n"
                     "FillColor=%d\nnPts=%d\nnStrokePts=%d\n",
                     o.type == GO_POLYGON ? ":POLYGON" : ":POLYLINE", p.clip, p.iOrder, p.isFixed, p.doSmooth,
                     p.LineColor, p.LineType, p.LineWidth, p.FillColor, p.nPts, p.nStrokePts) +
             windows + pointLines(p.x, p.y, p.nPts, map);
    }
    case GO_SYMBOLSET: {
      const auto& s = std::get<GOSymbolSet>(o.body);
      return cformat(":SYMBOLSET\nText=%s\nclip=%d\niOrder=%d\nisFixed=%d\naddToLegends=%d\nsymbolNo=%d\n"
                     "symbolSize=%g\nLineColor=%d\nLineType=%d\nLineWidth=%d\nFillColor=%d\nBorderColor=%d\n"
                     "BorderWidth=%d\nnPts=%d\n",
                     s.Text, s.clip, s.iOrder, s.isFixed, s.addToLegends, s.symbolNo, s.symbolSize, s.LineColor,
                     s.LineType, s.LineWidth, s.FillColor, s.BorderColor, s.BorderWidth, s.nPts) +
             windows + pointLines(s.x, s.y, s.nPts, map);
    }
    default: return {};
  }
}

// Expects the text with its two header lines, which are dropped unchecked. Reading ends at the
// first section that fails; the objects made before it stay in the table and are counted.
int readGObjectSections(const std::string& text, int window) {
  GobScanner in(text);
  std::string skipped;
  in.line(skipped);
  in.line(skipped);
  int count = 0;
  // The line ends after a section's last value belong to no section.
  for (in.skipSpace(); readSection(in, window, window) == 1; in.skipSpace()) ++count;
  return count;
}

int exportGObjectFile(const GObject& o, bool mapWindow, const std::string& path) {
  // The file must be writable before the user is asked anything.
  if (!writablePath(path)) return 0;
  // Gives two header lines, the second empty, to match the two that readGObjectSections skips.
  std::string text = cformat("%%%s graphics objects\n\n", kGobVersion);
  const std::string comment = askComment();
  // No line end follows the comment, so "deep" on an annotation gives the line "%
  // deep:ANNOTATION".
  if (!comment.empty()) text += "% " + comment;
  // Without window lines in the file, the window given to the import decides where the object
  // goes.
  text += gobjectSection(o, mapWindow, -2, -2);
  return writeUserFile(path, text) ? 1 : 0;
}

int importGObjectFile(const std::string& path, int window) {
  std::string text;
  if (!platform::readRegularFile(path, text)) return 0;
  GobScanner in(text);
  std::string first;
  if (in.line(first) && first.find(kGobVersion) == std::string::npos) {
    platform::showMessage(platform::MessageIcon::None, "Importing graphics-object ...",
                          "Unsupported GObject version!\n\n Import will be Aborted");
    return 0;
  }
  // The whole text is passed on, including the line read here, because the reader skips the header
  // itself.
  return readGObjectSections(text, window);
}

}  // namespace qel
