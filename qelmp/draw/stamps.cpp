/*
 * Draws the application name beside a viewport and the collection stamp on the page, each by two
 * separate routes: on the painter through the shared drawing state, and in the stream as a
 * PostScript object of its own. The positions held in CollectionStamp steer the PostScript route
 * alone; the screen route uses fixed places. A caller sets them with one of the two place
 * functions before writing, and can then ask for the extent, which is worked out from the same
 * text boxes and constants. Both routes leave the state as later drawing expects it.
 */
#include "qelmp/draw/stamps.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "bromlet/axis_system.h"
#include "bromlet/fonts.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"

namespace qel {
namespace {

// Works on its own copy, so the stamp keeps its text. The cut at 256 bytes holds for drawing and
// measuring alike, since both fetch the names through here.
std::string stampPath(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  if (text.size() > 256) text.resize(256);
  return text;
}

// Parentheses and backslashes escaped for a PostScript string.
std::string stampPostScriptString(const std::string& text) {
  std::string out;
  for (char c : text) {
    // An unescaped parenthesis could end the string early or leave it open: "a)b" is written with
    // a backslash before the parenthesis.
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Borrows the global fonts, graphics state and axes for a page system of its own. They are copied
// before the first change and put back at the end; a new setting made in between must be covered
// by these copies or undone by hand.
void drawCollectionStampOnScreen(QPainter* p, const CollectionStamp& stamp) {
  const bromlet::FontSet fonts = mFS;
  const GraphicsState graphics = mCGS;
  const bromlet::AxisSystem vx = VX;
  const bromlet::AxisSystem vy = VY;
  ClipVWP(p, 0);
  mCGS.frameText = 0;
  SetDoFill(p, 0);
  const int clip = mCGS.clipToViewport;
  mCGS.clipToViewport = 0;
  // The ranges equal the lengths, 30 and 21, so a user unit is one page unit. The lines below
  // stand at negative y, under this system's lower edge, which is why clipping was turned off
  // first.
  UsrSys(p, 0.0f, 30.0f, 30.0f, 0.0f, 0.0f, 21.0f, 21.0f, 0.0f);
  bromlet::SetDfltFont(&mFS);
  mFS.weightIndex = 0;
  SetColor(0);
  SetLorgVal(p, 3);
  DrawString(p, nullptr, stamp.userLine.c_str(), VX.pageLength - 1.5f, -0.12f, 0.0f, 6.0f);
  SetLorgVal(p, 5);
  DrawString(p, nullptr, stampPath(stamp.collectionPath).c_str(), 1.75f, -0.12f, 0.0f, 6.0f);
  DrawString(p, nullptr, stampPath(stamp.configFile).c_str(), 1.75f, -0.37f, 0.0f, 6.0f);
  if (!stamp.sectionFile.empty())
    DrawString(p, nullptr, stampPath(stamp.sectionFile).c_str(), 1.75f, -0.62f, 0.0f, 6.0f);
  DrawStringEx(p, nullptr, stamp.programLabel.c_str(), 1.75f, -0.2f, 0.0f, 13.0f, 3, 15, 0, -1, 0);
  mFS = fonts;
  mCGS = graphics;
  mCGS.clipToViewport = clip;
  VX = vx;
  VY = vy;
  // Copying the structures back does not reach the painter, so alignment, fill and clipping are
  // set again through their functions, after the axes are back in place.
  SetLorgVal(p, graphics.lorg);
  SetDoFill(p, graphics.doFill);
  ClipVWP(p, clip);
}

constexpr float kStampLineRise = 0.08f;    // cm the user line and the file names stand above the label's top
constexpr float kStampLineStep = 0.25f;    // cm between the file names
// This size and the next stand again as the literals 7 and 11.6 in the PostScript text of
// writeCollectionStampObject; they must change together, or the measured boxes no longer fit the
// printed lines.
constexpr float kStampTextSize = 7.0f;     // the user line and the file names
constexpr float kStampLabelSize = 11.6f;   // the program label

// The text box the prolog draws round a line of text: the text's advance
// and an "I" wide, 1.2 lines of 1.15 font sizes high (cm at a font size of
// size points, times fontFactor). Advances come from the metrics of the
// document's text font, the PostScript name mapped to its family and style.
struct TextBox {
  float width, height;
};
// Measures at 1000 pixels and scales the advance down to the em in cm. Size 7 at factor 1 gives an
// em of 0.28 cm and a height of 1.38 * 0.28, about 0.386 cm.
TextBox stampTextBox(const std::string& text, float size, float fontFactor) {
  const QString name = QString::fromLatin1(mFS.psFontName[0] ? mFS.psFontName : "Helvetica");
  // The family is the part before the first hyphen, style words being looked for in the whole
  // name: "Helvetica-Narrow-Bold" gives the family "Helvetica Narrow" in bold.
  QFont font(name.section('-', 0, 0) + (name.contains("Narrow") ? " Narrow" : ""));
  font.setBold(name.contains("Bold"));
  font.setItalic(name.contains("Oblique") || name.contains("Italic"));
  constexpr int kMeasureSize = 1000;  // large enough for the unhinted advances
  font.setPixelSize(kMeasureSize);
  font.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF metrics(font);
  const float em = size * 0.04f * fontFactor;
  const double advance = metrics.horizontalAdvance(QString::fromLatin1(text + "I"));
  return {static_cast<float>(advance / kMeasureSize) * em, 1.2f * 1.15f * em};
}

// Each k above 1 gives the section file, so loops stop at stampFileCount, which leaves that file
// out when its name is empty.
std::string stampFile(const CollectionStamp& stamp, int k) {
  const std::string& file = k == 0 ? stamp.collectionPath : k == 1 ? stamp.configFile : stamp.sectionFile;
  return stampPath(file);
}
int stampFileCount(const CollectionStamp& stamp) { return stamp.sectionFile.empty() ? 2 : 3; }

void writeCollectionStampObject(PostScriptStream* ps, const CollectionStamp& stamp) {
  const float stampX = stamp.userRight;
  const float stampY = stamp.labelTop;
  ps->write("\n%%PS-OBJECT: QEL_CollectionStamp begin\ngsave\n");
  ps->write(
      platform::cformat("%g magnify /fill? false def /stroke? false def /frame? false def\ndefault_usrsys /lorg "
                        "TA_RU def 7 dfltFont getfont 0 setgray %s\n",
                        stamp.magnify, "very_thin_line"));
  ps->write(platform::cformat("(%s) %g %g showstring\n", stampPostScriptString(stamp.userLine).c_str(), stampX,
                              stampY + kStampLineRise));
  ps->write("11.6 dfltFont getfont 0 0 0 setTextFrameColor 0 0 0 setTextFillColor\n");
  ps->write("/fill? true def /stroke? true def 1 setgray\n");
  ps->write(
      platform::cformat("(%s) %g %g showstring\n", stampPostScriptString(stamp.programLabel).c_str(),
                        stamp.labelRight, stampY));
  ps->write("/fill? false def /stroke? false def 0 setgray\n");
  ps->write("7 dfltFont getfont /lorg TA_LU def\n");
  // The names run downwards from the height of the user line: with labelTop 1.75 they stand at
  // 1.83, 1.58 and 1.33.
  for (int k = 0; k < stampFileCount(stamp); ++k)
    ps->write(platform::cformat("(%s)\n%g %g showstring\n", stampPostScriptString(stampFile(stamp, k)).c_str(),
                                stamp.labelRight, stampY + kStampLineRise - kStampLineStep * static_cast<float>(k)));
  // Takes the scaling back by its inverse, 0.5 after a magnify of 2; a magnify of zero gives 1 in
  // place of a division by zero.
  ps->write(platform::cformat("%g magnify 12 SetMyFont /lorg 0 def 0 setgray\n",
                              stamp.magnify != 0.0f ? 1.0f / stamp.magnify : 1.0f));
  ps->write("/fill? false def /stroke? false def\n0 0 0 setTextFrameColor 1 1 1 setTextFillColor\n");
  ps->write("grestore\n%%PS-OBJECT: QEL_CollectionStamp end\n");
  // The raw text and the grestore change settings behind the stream's back, so what it remembers
  // of them is dropped.
  ps->forgetState();
}

}  // namespace

void writePSStamp(QPainter* p, PostScriptStream* ps, const char* appName, float size, int colour) {
  if (p) {
    SetColor(colour);
    ClipVWP(p, 0);
    const int lorg = mCGS.lorg;
    SetLorgVal(p, 5);
    SetDoFill(p, 0);
    // The gap is a quarter of the text size, turned from points into cm and then into user units:
    // 3 points for size 12.
    DrawString(p, nullptr, appName, VX.umax + VX.userPerPage * 0.25f * size / kPointsPerCm, VY.umin, 90.0f, size);
    SetLorgVal(p, lorg);
    ClipVWP(p, mCGS.clipToViewport);
  }
  if (!ps) return;
  ps->write("\n%%PS-OBJECT: QEL_Stamp begin\n/fill? false def /stroke? false def /lorg 5 def\n");
  PSSetColor(ps, colour);
  ps->write(platform::cformat("%g dfltFont getfont\n", size));
  ps->write(platform::cformat("/labl [(%s)] def\n", stampPostScriptString(appName).c_str()));
  ps->write(platform::cformat("xmax %g rxd-h smul add ymin 3 ryd-h smul sub vertlabl\n", 0.25f * size));
  // This text passes through cformat, so four percent signs yield the two in the document; the
  // opening line is written directly and has just two.
  ps->write(platform::cformat("/lorg 0 def 12 SetMyFont %s\n%%%%PS-OBJECT: QEL_Stamp end\n\n", "very_thin_line"));
  ps->forgetState();
}

// The portrait values are the defaults of CollectionStamp. Magnify is left for the caller to set.
void placeStampAtPageFoot(CollectionStamp& stamp, bool landscape) {
  stamp.labelRight = 3.5f;
  stamp.userRight = landscape ? 27.0f : 28.0f;
  stamp.labelTop = landscape ? 1.4f : 1.75f;
}

void placeCollectionStamp(CollectionStamp& stamp, float left, float right, float top, float fontFactor) {
  const TextBox label = stampTextBox(stamp.programLabel, kStampLabelSize, fontFactor);
  stamp.labelRight = left + label.width;
  // The label is lowered by the rise of the other lines, so that their tops, the highest of the
  // stamp, come to lie at top.
  stamp.labelTop = top - kStampLineRise;
  float files = 0.0f;
  for (int k = 0; k < stampFileCount(stamp); ++k)
    files = std::max(files, stampTextBox(stampFile(stamp, k), kStampTextSize, fontFactor).width);
  const TextBox user = stampTextBox(stamp.userLine, kStampTextSize, fontFactor);
  stamp.userRight = std::max(right, stamp.labelRight + files + user.height + user.width);
}

// Starts from the label's box, with the top at the higher lines, and widens it by the user line
// and each file name. The font factor must be the one used in placing, or the left edge found here
// differs from the one asked for.
StampExtent collectionStampExtent(const CollectionStamp& stamp, float fontFactor) {
  const TextBox label = stampTextBox(stamp.programLabel, kStampLabelSize, fontFactor);
  const TextBox user = stampTextBox(stamp.userLine, kStampTextSize, fontFactor);
  const float top = stamp.labelTop + kStampLineRise;
  StampExtent e{stamp.labelRight - label.width, stamp.labelTop - label.height, stamp.userRight, top};
  // A user line wider than the space to its left reaches out beyond the label.
  e.left = std::min(e.left, stamp.userRight - user.width);
  e.bottom = std::min(e.bottom, top - user.height);
  for (int k = 0; k < stampFileCount(stamp); ++k) {
    const TextBox file = stampTextBox(stampFile(stamp, k), kStampTextSize, fontFactor);
    e.right = std::max(e.right, stamp.labelRight + file.width);
    e.bottom = std::min(e.bottom, top - kStampLineStep * static_cast<float>(k) - file.height);
  }
  return e;
}

void writePSCollectionStamp(QPainter* p, PostScriptStream* ps, const CollectionStamp& stamp, int show) {
  if (!show) return;
  if (p) drawCollectionStampOnScreen(p, stamp);
  if (ps) writeCollectionStampObject(ps, stamp);
}

}  // namespace qel
