#include "qelmp/draw/stamps.h"

#include <QPainter>
#include <algorithm>

#include "bromlet/fonts.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"

namespace qel {
namespace {

std::string stampPath(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  if (text.size() > 256) text.resize(256);
  return text;
}

// Parentheses and backslashes escaped for a PostScript string.
std::string stampPostScriptString(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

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
  SetLorgVal(p, graphics.lorg);
  SetDoFill(p, graphics.doFill);
  ClipVWP(p, clip);
}

// Where the collection stamp's lines start on the page (cm).
struct StampAnchor {
  float x, y;
};
StampAnchor stampAnchor(const CollectionStamp& stamp) {
  return stamp.landscape ? StampAnchor{27.0f, 1.4f} : StampAnchor{28.0f, 1.75f};
}

void writeCollectionStampObject(PostScriptStream* ps, const CollectionStamp& stamp) {
  const float stampX = stampAnchor(stamp).x;
  const float stampY = stampAnchor(stamp).y;
  ps->write("\n%%PS-OBJECT: QEL_CollectionStamp begin\ngsave\n");
  ps->write(
      platform::cformat("%g magnify /fill? false def /stroke? false def /frame? false def\ndefault_usrsys /lorg "
                        "TA_RU def 7 dfltFont getfont 0 setgray %s\n",
                        stamp.magnify, "very_thin_line"));
  ps->write(platform::cformat("(%s) %g %g showstring\n", stampPostScriptString(stamp.userLine).c_str(), stampX,
                              stampY + 0.08f));
  ps->write("11.6 dfltFont getfont 0 0 0 setTextFrameColor 0 0 0 setTextFillColor\n");
  ps->write("/fill? true def /stroke? true def 1 setgray\n");
  ps->write(
      platform::cformat("(%s) %g %g showstring\n", stampPostScriptString(stamp.programLabel).c_str(), 3.5f, stampY));
  ps->write("/fill? false def /stroke? false def 0 setgray\n");
  ps->write("7 dfltFont getfont /lorg TA_LU def\n");
  const std::string files[3] = {stamp.collectionPath, stamp.configFile, stamp.sectionFile};
  for (int k = 0; k < 3; ++k) {
    if (k == 2 && stamp.sectionFile.empty()) break;
    ps->write(platform::cformat("(%s)\n%g %g showstring\n", stampPostScriptString(stampPath(files[k])).c_str(), 3.5f,
                                stampY + 0.08f - 0.25f * static_cast<float>(k)));
  }
  ps->write(platform::cformat("%g magnify 12 SetMyFont /lorg 0 def 0 setgray\n",
                              stamp.magnify != 0.0f ? 1.0f / stamp.magnify : 1.0f));
  ps->write("/fill? false def /stroke? false def\n0 0 0 setTextFrameColor 1 1 1 setTextFillColor\n");
  ps->write("grestore\n%%PS-OBJECT: QEL_CollectionStamp end\n");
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
  ps->write(platform::cformat("/lorg 0 def 12 SetMyFont %s\n%%%%PS-OBJECT: QEL_Stamp end\n\n", "very_thin_line"));
  ps->forgetState();
}

StampExtent collectionStampExtent(const CollectionStamp& stamp, float fontFactor) {
  // A text box of the prolog: its characters and an "I" wide, 1.2 lines of
  // 1.15 sizes high; few characters of the fonts are wider than 0.6 of the
  // size, none wider than 0.75.
  const auto em = [&](float size) { return size * 0.04f * fontFactor; };
  const float box = 1.2f * 1.15f;
  const auto width = [&](const std::string& text, float size) {
    return (0.6f * static_cast<float>(text.size()) + 0.3f) * em(size);
  };
  const StampAnchor at = stampAnchor(stamp);
  const float top = at.y + 0.08f;
  StampExtent e{at.x - width(stamp.userLine, 7.0f), top - box * em(7.0f), at.x, top};
  e.left = std::min(e.left, 3.5f - width(stamp.programLabel, 11.6f));
  e.bottom = std::min(e.bottom, at.y - box * em(11.6f));
  const std::string files[3] = {stamp.collectionPath, stamp.configFile, stamp.sectionFile};
  for (int k = 0; k < 3; ++k) {
    if (k == 2 && stamp.sectionFile.empty()) break;
    e.right = std::max(e.right, 3.5f + width(stampPath(files[k]), 7.0f));
    e.bottom = std::min(e.bottom, top - 0.25f * static_cast<float>(k) - box * em(7.0f));
  }
  return e;
}

void writePSCollectionStamp(QPainter* p, PostScriptStream* ps, const CollectionStamp& stamp, int show) {
  if (!show) return;
  if (p) drawCollectionStampOnScreen(p, stamp);
  if (ps) writeCollectionStampObject(ps, stamp);
}

}  // namespace qel
