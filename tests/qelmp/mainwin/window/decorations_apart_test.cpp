// The P16C section under every layout template of the menu, with colour
// bars on wherever a window has a colour variable and the map zoomed onto
// the section: saved as PostScript from the File menu, no text of one
// window (tick labels, axis titles, Z titles, colour-bar labels, map
// labels) touches a text or the frame of another window, and every text
// lies on the page.
//
// Ghostscript reads the page. Before the document goes to Ghostscript, a
// marker text is written at the lower left and the upper right corner of
// each window's user system and at the end of each window: the markers
// give the frames on the page, and the texts between a window's markers
// are that window's.
#include <gtest/gtest.h>

#include <QDialog>
#include <QPointF>
#include <QRectF>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/mainwin/menutable.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/layout/layout_geometry.h"
#include "qelmp/views/map/map_domain.h"
#include "qelmp/views/views.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/postscript/dialogs/pssettingsdlg.h"
#include "tests/qelmp/mainwin/window/menu_driver.h"
#include "tests/qelmp/mainwin/window/p16c_window_fixture.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/support/ghostscript.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

constexpr double kA4PageHeight = 842.0;  // points
constexpr char kLongSurfaceTitle[] = "Current direction (toward, clockwise from north) on DEPTH [M]=1000";
// Texts closer than this (points) touch.
constexpr double kTouchingPoints = 0.3;

// The marker after the first user system that follows `begin` (the frame's
// corners) and before `end` (the window's last drawing).
void markWindowCorners(std::string& document, const std::string& begin, const std::string& end, int n) {
  const size_t at = document.find(begin);
  if (at == std::string::npos) return;
  const size_t system = document.find("UsrSys\n", at);
  const size_t stop = document.find(end, at);
  if (system == std::string::npos || stop == std::string::npos || system > stop) return;
  const std::string tag = std::to_string(n);
  document.insert(stop, "gsave /Helvetica findfont 8 scalefont setfont 0 0 moveto (#E" + tag + ") show grestore\n");
  document.insert(system + 7, "gsave /Helvetica findfont 0.1 scalefont setfont xmin ymin moveto (#F" + tag +
                                  ") show xmax ymax moveto (#G" + tag + ") show grestore\n");
}

// The box of a character's glyph from its baseline box: upright text, or
// text turned upwards (its tops to the left).
QRectF glyphBoxOf(const TextRun& run) {
  const QRectF& b = run.box;
  if (b.width() >= b.height()) return {b.left(), b.top() - 0.72 * run.size, b.width(), 0.92 * run.size};
  return {b.left() - 0.72 * run.size, b.top(), 0.92 * run.size, b.height()};
}

bool glyphsTouch(const QRectF& a, const QRectF& b) {
  const QRectF common = a.intersected(b);
  return common.width() > kTouchingPoints && common.height() > kTouchingPoints;
}

// What one window drew on the page: its frame and its characters.
struct WindowOnPage {
  QRectF frame;
  std::vector<TextRun> texts;
};

class DecorationsApartTest : public P16CWindowTest {
 protected:
  // Every window of the mode shows a colour variable (salinity in the
  // SCATTER mode) with a colour bar.
  void colourBarsOn(int mode) {
    ViewModel& model = viewModel();
    for (int n = 1; n <= model.windowCounts[mode]; ++n) {
      WindowSettings& w = model.window(mode, n);
      if (mode == kViewScatter) w.zVar = 3;
      w.drawColorBar = 1;
      w.redraw = 1;
    }
  }
  // The layout saved from File > Save As, marked, as Ghostscript reads it:
  // each window's frame and characters (0 the map).
  std::map<int, WindowOnPage> layoutOnPage(const std::string& name) {
    const std::string eps = root.file(name + ".eps");
    prompter.chooseFileResult(eps, 2);
    prompter.onDialog([](QDialog& d) {
      dynamic_cast<pssettingsDlg&>(d).processOK();
      return 1;
    });
    chooseFromMenuBar(*window, {MenuKey::File}, cmd::SaveAs);
    std::string document = readFile(eps);
    markWindowCorners(document, "%%PS-WINDOW: QEL_MapWindow begin", "%%PS-WINDOW: QEL_MapWindow end", 0);
    for (int n = 1; n <= kMaxWindows; ++n)
      markWindowCorners(document, "%%PS-WINDOW: QEL4.0_Window_" + std::to_string(n) + " begin",
                 "%%PS-WINDOW: QEL_Window_" + std::to_string(n) + " end", n);
    const std::string marked = eps + ".marked.ps";
    writeFile(marked, document);
    std::map<int, WindowOnPage> windows;
    int owner = -1;
    QPointF corner;
    for (const TextRun& run : documentText(marked)) {
      const std::string text = run.text.toStdString();
      if (text.size() > 2 && text[0] == '#') {
        const int n = std::stoi(text.substr(2));
        if (text[1] == 'F') corner = run.start;
        if (text[1] == 'G') windows[n].frame = QRectF(corner, run.start).normalized();
        owner = text[1] == 'E' ? -1 : n;
      } else if (owner >= 0 && !run.text.trimmed().isEmpty()) {
        windows[owner].texts.push_back(run);
      }
    }
    pageBox_ = boundingBoxOf(document);
    return windows;
  }
  // The page's box in points from its top left corner.
  QRectF page() const {
    return QRectF(QPointF(pageBox_.left, kA4PageHeight - pageBox_.top), QPointF(pageBox_.right, kA4PageHeight - pageBox_.bottom));
  }

  void expectApart(const std::map<int, WindowOnPage>& windows) {
    const QRectF sheet = page().adjusted(-1, -1, 1, 1);
    for (const auto& [n, own] : windows) {
      for (const TextRun& t : own.texts)
        EXPECT_TRUE(sheet.contains(glyphBoxOf(t))) << "window " << n << ": \"" << t.text.toStdString() << "\" off the page";
      for (const auto& [k, other] : windows) {
        if (k == n) continue;
        for (const TextRun& t : own.texts) {
          const QRectF box = glyphBoxOf(t);
          EXPECT_FALSE(glyphsTouch(box, other.frame))
              << "window " << n << ": \"" << t.text.toStdString() << "\" over the frame of window " << k;
          for (const TextRun& u : other.texts)
            if (k > n) {
              EXPECT_FALSE(glyphsTouch(box, glyphBoxOf(u))) << "window " << n << ": \"" << t.text.toStdString()
                                                    << "\" touches \"" << u.text.toStdString() << "\" of window " << k;
            }
        }
      }
    }
  }

  // On the screen a window is drawn after its rectangle of the layout is
  // erased: no text of another window may lie there, nor off the canvas.
  // The page's texts are brought to the screen by the frames of the map
  // or window 1 (page points to canvas pixels).
  void expectUncutOnScreen(const std::map<int, WindowOnPage>& windows, int mode) {
    const int first = windows.count(0) ? 0 : 1;
    const int* box = first == 0 ? viewModel().map.pixelBox : viewModel().window(mode, 1).pixelBox;
    const QRectF page = windows.at(first).frame;
    const double sx = (box[2] - box[0]) / page.width(), sy = (box[3] - box[1]) / page.height();
    const auto onScreen = [&](const QRectF& r) {
      return QRectF(box[0] + (r.left() - page.left()) * sx, box[1] + (r.top() - page.top()) * sy, r.width() * sx,
                    r.height() * sy);
    };
    const LayoutGeometry& layout = window->views().layoutGeometry();
    const QRectF canvas(0, 0, VX.pixExtent, VY.pixExtent);
    for (const auto& [n, own] : windows)
      for (const TextRun& t : own.texts) {
        const QRectF box = onScreen(glyphBoxOf(t)).adjusted(1, 1, -1, -1);
        EXPECT_TRUE(canvas.contains(box)) << "window " << n << ": \"" << t.text.toStdString() << "\" off the canvas";
        for (int k = n + 1; k <= viewModel().windowCounts[mode]; ++k)
          EXPECT_FALSE(QRectF(layout.windowRect(k)).intersects(box))
              << "window " << n << ": \"" << t.text.toStdString() << "\" erased by window " << k;
      }
  }

  BoundingBox pageBox_;
};

TEST_F(DecorationsApartTest, NoWindowsTextTouchesAnotherWindowInAnyTemplate) {
  if (!ghostscriptAvailable()) GTEST_SKIP() << "Ghostscript is not available";
  ASSERT_NO_FATAL_FAILURE(openP16C("p16c"));
  // The map zoomed onto the section fills its box.
  clampMapDomain(viewModel(), window->session().collection, -180.0f, -30.0f, -120.0f, 30.0f);
  bool sectionLoaded = false;
  for (int id = cmd::TemplateStation2; id <= cmd::TemplateSurface12; ++id) {
    SCOPED_TRACE("template " + std::to_string(id));
    // The changed configuration is not saved.
    if (viewModel().configChange == ConfigChange::Unsaved) prompter.answer("&No");
    useTemplate(id);
    const int mode = window->session().runStatus.viewMode();
    if (mode == kViewSection && !sectionLoaded) {
      ASSERT_NO_FATAL_FAILURE(loadSection());
      sectionLoaded = true;
    }
    colourBarsOn(mode);
    // A surface whose title is wider than its window.
    if (mode == kViewSurface) {
      ISOSURVAR& shown =
          writableVariables(window->session().collection).isoVars[std::abs(viewModel().window(mode, 1).zVar)];
      std::snprintf(shown.label, sizeof shown.label, "%s", kLongSurfaceTitle);
    }
    if (mode == kViewScatter || mode == kViewSurface) window->views().replot(0);
    std::string documentName = "t";
    documentName += std::to_string(id);
    const std::map<int, WindowOnPage> windows = layoutOnPage(documentName);
    ASSERT_EQ(static_cast<int>(windows.size()), viewModel().windowCounts[mode] + (mode == kViewSurface ? 0 : 1));
    expectApart(windows);
    expectUncutOnScreen(windows, mode);
  }
}

}  // namespace
}  // namespace qel::test
