/*
 * Works out the ticks of a longitude or latitude axis once and renders them twice, as PostScript
 * text and with the painter, so that both outputs carry the same positions. The entry point
 * derives a signed tick length, collects the tick positions inside the window and hands them to
 * the writer of each target that is not null. The canvas writer changes the shared drawing state
 * and puts it back; the PostScript writer makes the stream forget its state instead.
 */
#include "qelmp/views/postscript/window_reference_lines.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bromlet/map_axes.h"
#include "bromlet/map_frame.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

using platform::cformat;

constexpr float kTickPerPoint = 0.0070546735f;  // 0.2 of a point in cm
constexpr float kMaxMinorTicks = 1000.0f;

struct ReferenceTicks {
  std::vector<float> minor, major;
};

// Positions inside the window's x range, by AdjustMapLabelPos.
ReferenceTicks referenceTicks(const WindowSettings& w, int kind) {
  ReferenceTicks t;
  float start = 0.0f, minor = 0.0f, major = 0.0f;
  int first = 0, last = -1;
  // kind - 1 turns the 1 and 2 used here into the 0 and 1 passed on; last starts at -1, so the
  // major loop stays empty unless the call sets a range.
  bromlet::AdjustMapLabelPos(w.xMin, w.xMax, &start, &minor, &major, &first, &last, kind - 1);
  // Testing the fraction works for a reversed axis too: with xMin 30 and xMax 10, x = 20 gives -10
  // / -20 = 0.5. A range of zero width gives no finite fraction, so no tick passes.
  const auto inside = [&](float x) {
    const float f = (x - w.xMin) / (w.xMax - w.xMin);
    return f >= 0.0f && f <= 1.0f;
  };
  for (int j = first; j <= last; ++j) {
    const float x = start + static_cast<float>(j) * major;
    if (inside(x)) t.major.push_back(x);
  }
  // Minor ticks over the whole axis, not only over the first major steps.
  const float lo = std::min(w.xMin, w.xMax), hi = std::max(w.xMin, w.xMax);
  // The limit keeps a tiny step from flooding the output. With start 10, step 2 and a range of 5
  // to 15, j runs from -3 to 3; the outer positions 4 and 16 are then dropped by inside.
  if (minor > 0.0f && (hi - lo) / minor < kMaxMinorTicks) {
    const int from = static_cast<int>(std::floor((lo - start) / minor));
    const int to = static_cast<int>(std::ceil((hi - start) / minor));
    for (int j = from; j <= to; ++j) {
      const float m = start + static_cast<float>(j) * minor;
      if (inside(m)) t.minor.push_back(m);
    }
  }
  return t;
}

std::string tickLabel(float x, int kind, int forPostScript) {
  char text[bromlet::kMapLabelChars] = {};
  if (kind == 1)
    bromlet::MkeLonLabel(x, text, forPostScript);
  else
    bromlet::MkeLatLabel(x, text, forPostScript);
  return bromlet::Tstrip(text);
}

void writeReferenceLines(PostScriptStream* ps, const ReferenceTicks& t, float y0, float tick, int kind,
                         const std::string& caption, float size) {
  std::string text = cformat("0 setgray /fill? false def /stroke? false def usrsys\n/lorg 2 def %g SetMyFont %s\n",
                             static_cast<double>(size * 1.3f), "very_thin_line");
  if (!caption.empty()) text += cformat("(%s) xmin xmax mean ymax showstring\n", caption.c_str());
  text += cformat("xmin %g xmax %g Line\n/lorg 1 def %g SetMyFont\n", static_cast<double>(y0), static_cast<double>(y0),
                  static_cast<double>(size));
  for (float x : t.minor)
    text += cformat("%s %g %g %g %g Line\n", "thin_line", static_cast<double>(x), static_cast<double>(y0),
                    static_cast<double>(x), static_cast<double>(y0 + tick));
  for (float x : t.major) {
    if (mCGS.gridLines) text += cformat("%s %g ymin %g ymax Line\n", "very_thin_line", static_cast<double>(x),
                                        static_cast<double>(x));
    text += cformat("%s %g %g %g %g Line\n", "medium_line", static_cast<double>(x),
                    static_cast<double>(y0 + 1.5f * tick), static_cast<double>(x), static_cast<double>(y0));
    text += cformat("(%s) %g %g showstring\n", tickLabel(x, kind, 1).c_str(), static_cast<double>(x),
                    static_cast<double>(y0 + tick));
  }
  ps->write(text + "/usrclip? false def\n");
  // The text above set font and gray level without the stream noticing, so whatever it remembers
  // of them no longer holds.
  ps->forgetState();
}

void drawReferenceLines(QPainter* p, const WindowSettings& w, const ReferenceTicks& t, float y0, float tick, int kind,
                        const std::string& caption, float size) {
  const int lorg = mCGS.lorg, doFill = mCGS.doFill, frameText = mCGS.frameText;
  SetMYFont(p, 1, size);
  const int textHeight = p->fontMetrics().height();
  mCGS.frameText = 0;
  SetDoFill(p, 0);
  // Clipping is off so that the caption and labels, which may lie beyond the viewport, are still
  // drawn.
  ClipVWP(p, 0);
  if (!caption.empty()) {
    SetLorgVal(p, 2);
    DrawString(p, nullptr, caption.c_str(), 0.5f * (w.xMin + w.xMax), w.yMax + 0.01f * (w.yMax - w.yMin), 0.0f,
               size * 1.3f);
  }
  p->save();
  p->setPen(QPen(currentColor, 1, Qt::SolidLine));
  const int row = VY.pixel(y0);
  const int reach = static_cast<int>(0.3 * textHeight);
  p->drawLine(VX.pix0, row, VX.pix1, row);
  for (float x : t.minor) p->drawLine(VX.pixel(x), row, VX.pixel(x), row + reach);
  // Major ticks get their thickness from adjacent columns: at 100 pixels per cm, half is 1 and
  // three columns are drawn.
  const int half = static_cast<int>(VX.pixPerPage * 0.015f);
  for (float x : t.major) {
    const int column = VX.pixel(x);
    for (int d = -half; d <= half; ++d) p->drawLine(column + d, row, column + d, row + reach);
    if (mCGS.gridLines) p->drawLine(column, VY.pix0, column, VY.pix1);
  }
  p->restore();
  SetLorgVal(p, 1);
  for (float x : t.major) DrawString(p, nullptr, tickLabel(x, kind, 0).c_str(), x, y0 + tick, 0.0f, size * 1.15f);
  SetLorgVal(p, lorg);
  SetDoFill(p, doFill);
  mCGS.frameText = frameText;
  if (mCGS.clipToViewport) ClipVWP(p, 1);
}

}  // namespace

// The tick length is in user units and points towards yMin: 10 point type with y from 0 to 100
// over 10 cm gives -100 * 10 * 0.00705 / 10, about -0.71, so ticks hang below y0.
void drawWindowReferenceLines(QPainter* p, PostScriptStream* ps, const WindowSettings& w, float y0, int kind,
                              const std::string& caption, float fontSize) {
  if (kind != 1 && kind != 2) return;
  // A window not laid out has no height to measure the ticks in.
  const float tick = w.yLengthCm > 0.0f ? (w.yMin - w.yMax) * fontSize * kTickPerPoint / w.yLengthCm : 0.0f;
  const ReferenceTicks t = referenceTicks(w, kind);
  if (ps) writeReferenceLines(ps, t, y0, tick, kind, caption, fontSize);
  if (p) drawReferenceLines(p, w, t, y0, tick, kind, caption, fontSize);
}

}  // namespace qel
