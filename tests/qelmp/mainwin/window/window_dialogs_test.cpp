// The dialogs of the data windows through the real main window: each is
// opened by its command over a window, filled in as the user would, and the
// window is checked on the canvas drawn afterwards.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRgb>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "bromlet/seawater.h"
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/dialogs/defvarsettingsdlg.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/common/menucommand.h"
#include "qelmp/common/run_status.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/views/dialogs/dopt1.h"
#include "qelmp/views/dialogs/dopt2.h"
#include "qelmp/views/dialogs/dopt3.h"
#include "qelmp/views/dialogs/doptproperties.h"
#include "qelmp/views/dialogs/selaxvar.h"
#include "qelmp/views/dialogs/setaxrange.h"
#include "qelmp/views/dialogs/setcolmap.h"
#include "qelmp/views/dialogs/setisopycnals.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/model/gridding_properties.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/postscript/layout_document.h"
#include "qelmp/views/views.h"
#include "qelmp/views/windows/profile_style.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"
#include "tests/qelmp/mainwin/window/collection_maker.h"
#include "tests/qelmp/mainwin/window/data_window_fixture.h"
#include "tests/qelmp/mainwin/window/pixel_checks.h"
#include "tests/qelmp/mainwin/window/postscript_page.h"
#include "tests/support/line_pixels.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel::test {
namespace {

// Five stations of constant salinity 34.2 .. 35.8 with temperatures 2 .. 18
// at five depths: the samples cover the salinity-temperature plane evenly.
std::vector<ProfileSpec> evenStations() {
  std::vector<ProfileSpec> stations;
  for (int n = 0; n < 5; ++n) {
    ProfileSpec s;
    // Station n = 3, for example, lies at 209 east and 24 south and has salinity 35.4 from top to
    // bottom.
    s.lon = 200.0f + 3.0f * n;
    s.lat = -30.0f + 2.0f * n;
    // Depths 100, 300, 500, 700 and 900 go with temperatures 2, 6, 10, 14 and 18, the same at
    // every station.
    for (int i = 0; i < 5; ++i) {
      s.depth.push_back(100.0f + 200.0f * i);
      s.temperature.push_back(2.0f + 4.0f * i);
      // Depends on the station alone, so each station forms a column of constant x in the
      // salinity-temperature plane.
      s.salinity.push_back(34.2f + 0.4f * n);
    }
    stations.push_back(s);
  }
  return stations;
}

// Temperature at which water of salinity s, brought to pressure p, has the
// density anomaly sigma there, by bisection.
float temperatureOfSigmaAt(float sigma, float s, float p) {
  // When no temperature in this bracket gives the density, the result ends up at -2 or 30. The
  // isopycnal test drops both, as it probes only 0.5 to 19.5.
  float lo = -2.0f, hi = 30.0f;
  for (int i = 0; i < 60; ++i) {
    // The middle is taken as the temperature at pressure 0 and converted to the one at p before
    // the density is computed. Density falls with rising temperature, so a value above sigma means
    // too cold and raises the lower end.
    const float mid = 0.5f * (lo + hi);
    const float t = static_cast<float>(bromlet::theta(0.0f, mid, s, p));
    (bromlet::sigma(p, t, s) > sigma ? lo : hi) = mid;
  }
  return 0.5f * (lo + hi);
}

// The tests set up a window, queue a dialog handler, send the command and then compare both the
// window's settings and the pixels of the canvas. References such as w point into the view model,
// so they show the values the command left. Tests that call pointAt() replot first, so that the
// window's pixel box belongs to the current layout.
class WindowDialogTest : public DataWindowTest {
 protected:
  // The pointer over the middle of data window n.
  void pointAt(int n) {
    // Taking the middle works whichever corner the pixel box names first.
    const WindowSettings& w = viewModel().window(window->session().runStatus.viewMode(), n);
    window->hitTestCanvas((w.pixelBox[0] + w.pixelBox[2]) / 2, (w.pixelBox[1] + w.pixelBox[3]) / 2);
    // A failure here ends this helper only; the calling test goes on with the pointer in the wrong
    // place.
    ASSERT_EQ(window->pointer().hitWindow, n);
  }
  // Writes the layout as PostScript and returns the whole text. PSGraph.ps has to be in the
  // installation folder before the plot is written, and overwriting allows a second call in one
  // test. If the plot fails, the check is recorded and the text may be empty, so callers check
  // what they find in it.
  std::string writeLayout(const std::string& name) {
    std::filesystem::copy_file(sourceDir() + "/data/bin_lx/PSGraph.ps", install + "bin_lx/PSGraph.ps",
                               std::filesystem::copy_options::overwrite_existing);
    const std::string eps = root.file(name);
    EXPECT_EQ(window->views().layoutDocument().writePostScriptPlot(eps, -1, 0), 1);
    std::ifstream in(eps);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

TEST_F(WindowDialogTest, TypedAxisRangesBecomeTheRangesOfTheWindowAndOfTheWindowsShowingItsVariables) {
  open("ranges", tsStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  WindowSettings& twin = viewModel().window(kViewScatter, 2);  // salinity upwards, temperature across
  // Variable 1 is depth, 2 temperature and 3 salinity. The twin has the axes of window 1
  // exchanged, so a range typed for X there has to arrive at Y here.
  twin.xVar = 2;
  twin.yVar = 3;
  twin.zVar = 0;
  // Marks the window as due for drawing. The tests read a 0 after a command as the sign that the
  // window has been drawn.
  twin.redraw = 1;
  window->views().replot(0);
  pointAt(1);
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<setaxrangeDlg&>(d);
    // Fields 1 and 2 hold the ends of the X range, 3 and 4 those of the Y range.
    EXPECT_EQ(dialog.LineEdit1->text(), "34");
    EXPECT_EQ(dialog.LineEdit4->text(), "20");
    EXPECT_TRUE(dialog.LineEdit5->text().isEmpty()) << "no Z variable";
    dialog.LineEdit1->setText("34.5");
    dialog.LineEdit2->setText("35.5");
    dialog.LineEdit3->setText("2");
    dialog.LineEdit4->setText("12");
    dialog.CheckBox1->setChecked(true);
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::SetRanges);
  EXPECT_FLOAT_EQ(w.xMin, 34.5f);
  EXPECT_FLOAT_EQ(w.xMax, 35.5f);
  EXPECT_FLOAT_EQ(w.yMin, 2.0f);
  EXPECT_FLOAT_EQ(w.yMax, 12.0f);
  EXPECT_FLOAT_EQ(twin.yMin, 34.5f) << "the salinity axis of the other window";
  EXPECT_FLOAT_EQ(twin.yMax, 35.5f);
  EXPECT_FLOAT_EQ(twin.xMin, 2.0f);
  EXPECT_FLOAT_EQ(twin.xMax, 12.0f);
  EXPECT_EQ(w.redraw, 0) << "drawn again";
  EXPECT_EQ(twin.redraw, 0);
  const QRgb dot = paletteColour(4);
  int inside = 0;
  for (const ProfileSpec& s : tsStations())
    for (size_t i = 0; i < s.depth.size(); ++i) {
      // Samples beyond the typed ranges have no dot to look for; those exactly on a limit count as
      // inside.
      if (s.salinity[i] < 34.5f || s.salinity[i] > 35.5f || s.temperature[i] < 2.0f || s.temperature[i] > 12.0f)
        continue;
      ++inside;
      // The pixel is worked out from the new ranges, so dots still drawn on the old ones would lie
      // elsewhere and fail.
      EXPECT_TRUE(colourNear(canvas(), windowPixel(w, s.salinity[i], s.temperature[i]), dot))
          << "S " << s.salinity[i] << " T " << s.temperature[i];
    }
  // Keeps the loop from passing because it found nothing to check.
  EXPECT_GE(inside, 5);
  // The axes and their labels are drawn in the window's new user system.
  const std::string document = writeLayout("ranges.eps");
  const std::vector<float> u = userSystemOfWindow(document, 1);
  // Entries up to index 5 are read below: 0 and 1 are the X range, 4 and 5 the Y range.
  ASSERT_EQ(u.size(), 8u);
  EXPECT_FLOAT_EQ(u[0], 34.5f);
  EXPECT_FLOAT_EQ(u[1], 35.5f);
  EXPECT_FLOAT_EQ(u[4], 2.0f);
  EXPECT_FLOAT_EQ(u[5], 12.0f);

  // The same values again change nothing: no snapshot stays, nothing is drawn.
  viewModel().configChange = ConfigChange::None;
  // OK without an edit, with the pointer still over window 1. The change mark was cleared just
  // before, so anything found in it afterwards comes from this command.
  prompter.onDialog([](QDialog& d) {
    dynamic_cast<setaxrangeDlg&>(d).PushButton1->click();
    return 1;
  });
  dispatch(cmd::SetRanges);
  EXPECT_EQ(viewModel().configChange, ConfigChange::None);
}

TEST_F(WindowDialogTest, ANewYVariableRedrawsTheWindowWithItsValues) {
  open("yvar", tsStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  window->views().replot(0);
  pointAt(1);
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<selaxvarDlg&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Select Y-Variable of Window 1");
    // List rows count from 0 and variables from 1, so row 1 is variable 2.
    EXPECT_EQ(dialog.ListBox1->currentRow(), 1) << "temperature";
    dialog.ListBox1->setCurrentRow(0);  // depth
    dialog.processListBox();
    dialog.CheckBox1->setChecked(true);  // downwards
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::YVariable);
  // Row 0 stands for variable 1, and the minus sign marks the axis as reversed.
  ASSERT_EQ(w.yVar, -1);
  EXPECT_EQ(w.redraw, 0);
  EXPECT_NE(w.yMin, kUnsetRange) << "ranged automatically";
  // On a reversed axis yMin may be the larger number, so the two are sorted before samples are
  // compared with them.
  const float top = std::min(w.yMin, w.yMax), bottom = std::max(w.yMin, w.yMax);
  const QRgb dot = paletteColour(4);
  int inside = 0;
  for (const ProfileSpec& s : tsStations())
    for (size_t i = 0; i < s.depth.size(); ++i) {
      // The automatic range need not hold every sample; the count of at least ten below makes sure
      // that enough are checked.
      if (s.depth[i] < top || s.depth[i] > bottom || s.salinity[i] < w.xMin || s.salinity[i] > w.xMax) continue;
      ++inside;
      EXPECT_TRUE(colourNear(canvas(), windowPixel(w, s.salinity[i], s.depth[i]), dot))
          << "S " << s.salinity[i] << " depth " << s.depth[i];
    }
  EXPECT_GE(inside, 10) << "range " << w.yMin << " .. " << w.yMax;
  // Deeper samples lie lower on the reversed axis.
  EXPECT_GT(windowPixel(w, 35.0f, 900.0f).y(), windowPixel(w, 35.0f, 100.0f).y());
}

TEST_F(WindowDialogTest, ContourLevelsAddedInThePropertiesAreDrawnAtTheirValues) {
  open("contours", evenStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  w.zVar = 3;  // salinity again: its contours are lines of constant x
  w.zMin = 34.0f;
  w.zMax = 36.0f;
  window->views().replot(0);
  constexpr int kContourColour = 5;
  // The Properties button in this handler opens the second dialog while the first is still open.
  // Both handlers are therefore queued before the command, in the order in which the dialogs
  // appear.
  prompter.onDialog([](QDialog& d) {
    auto& options = dynamic_cast<dopt2Dlg&>(d);
    options.RadioButton2->click();  // Quick Gridding
    // Influence lengths (per mille of the axes) wider than the sample spacing.
    options.SpinBox2->setValue(300);
    options.SpinBox3->setValue(300);
    options.PushButton5->click();   // Properties
    options.PushButton9->click();
    return 1;
  });
  prompter.onDialog([](QDialog& d) {
    auto& properties = dynamic_cast<doptpropertiesDlg&>(d);
    EXPECT_EQ(properties.windowTitle(), "Properties Window 1 - Salinity");
    properties.CheckBox4->setChecked(false);  // no shading under the lines
    properties.CheckBox3->setChecked(false);
    // Start 34.8, step 0.4 and end 35.2 give the two levels 34.8 and 35.2 once PushButton4 adds
    // them to the list.
    properties.LineEdit2->setText("34.8");
    properties.LineEdit3->setText("0.4");
    properties.LineEdit4->setText("35.2");
    properties.ComboBox3->setCurrentIndex(0);  // no labels
    properties.ComboBox1->setCurrentIndex(2);  // medium lines
    // The entries of this box are one ahead of the palette: index 6 selects colour 5.
    properties.ComboBox4->setCurrentIndex(kContourColour + 1);
    properties.PushButton4->click();
    EXPECT_EQ(properties.ListBox1->count(), 2);
    EXPECT_TRUE(properties.CheckBox2->isChecked());
    properties.PushButton1->click();
    return 1;
  });
  dispatch(cmd::DataWindowProperties);  // Window Properties: Window 1
  // An unused answer means that one of the two dialogs never opened, and the settings checked
  // below would say nothing.
  ASSERT_EQ(prompter.unusedAnswers(), 0u);
  EXPECT_EQ(w.plotMode, 1);
  const GriddingProperties& g = viewModel().griddingOf(kViewScatter, 1);
  ASSERT_EQ(g.levelCount, 2);
  EXPECT_EQ(g.contourLines, 1);
  EXPECT_EQ(g.colorShading, 0);
  EXPECT_EQ(w.redraw, 0);
  const QRgb line = paletteColour(kContourColour);
  // The probes lie well within the sampled temperatures 2 to 18. Salinity 35.0 is halfway between
  // the two levels, so a line there would mean a level nobody asked for.
  for (float t : {6.0f, 10.0f, 14.0f}) {
    EXPECT_TRUE(colourNear(canvas(), windowPixel(w, 34.8f, t), line, 3)) << "34.8 at T " << t;
    EXPECT_TRUE(colourNear(canvas(), windowPixel(w, 35.2f, t), line, 3)) << "35.2 at T " << t;
    EXPECT_FALSE(colourNear(canvas(), windowPixel(w, 35.0f, t), line, 3)) << "no level at 35.0, T " << t;
  }
}

// The isopycnals referred to 1000 dbar follow sigma-1 at the spacing of
// their levels: lines at 31.5 and 32.0, none halfway.
TEST_F(WindowDialogTest, IsopycnalsSwitchedOnAreDrawnAtTheirReferencePressure) {
  open("isopycnals", tsStations());
  // Isopycnals are offered for potential temperature against the salinity
  // the identification file names.
  setVariableLabel(writableVariables(window->session().collection).vars[2], "Tpot-0 [~$d~#C]", 7, 2);
  // The label and this file have to be in place before the command, as they decide whether
  // isopycnals are offered. The 3 is the number of the salinity variable.
  writeFile(root.file("isopycnals.idv"), "Salinity [psu]=3\n");
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  w.isopycnalColor = 20;  // out of the dialog's range
  window->views().replot(0);
  pointAt(1);
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<setisopycnalsDlg&>(d);
    EXPECT_EQ(dialog.windowTitle(), "T/S Isopycnals - Window 1");
    // Colour 20 has no entry in the box, and the dialog falls back to entry 8.
    EXPECT_EQ(dialog.ComboBox1->currentIndex(), 8);
    dialog.LineEdit1->setText("1000");
    // Here the index is the palette colour itself, unlike the contour colour box, which is one
    // ahead.
    dialog.ComboBox1->setCurrentIndex(10);
    dialog.CheckBox1->setChecked(true);
    dialog.PBOK->click();
    return 1;
  });
  dispatch(cmd::Isopycnals);
  EXPECT_EQ(w.isopycnalsOn, 1);
  EXPECT_FLOAT_EQ(w.isopycnalRefPressure, 1000.0f);
  const QRgb line = paletteColour(10);
  // Walks along one isopycnal and returns at how many points a line is found; probes tells how
  // many points were looked at.
  const auto hitsOf = [&](float sigma, int& probes) {
    int hits = 0;
    probes = 0;
    // Nine salinities, from 34.2 to 35.64; the next one, 35.82, is just beyond the limit.
    for (float s = 34.2f; s <= 35.81f; s += 0.18f) {
      const float t = temperatureOfSigmaAt(sigma, s, 1000.0f);
      if (t < 0.5f || t > 19.5f) continue;
      ++probes;
      hits += lineColourNear(canvas(), windowPixel(w, s, t), line) ? 1 : 0;
    }
    return hits;
  };
  for (float sigma : {31.5f, 32.0f}) {
    int probes = 0;
    const int hits = hitsOf(sigma, probes);
    // With only a few points the allowance of two misses below would let an undrawn line pass.
    ASSERT_GE(probes, 5) << sigma;
    EXPECT_GE(hits, probes - 2) << "sigma-1 " << sigma << ": " << hits << " of " << probes;
  }
  int probes = 0;
  // One hit is allowed, since a pixel of another item may come close to a probe; a drawn line
  // would give far more.
  EXPECT_LE(hitsOf(31.75f, probes), 1) << "no line between the levels";
}

TEST_F(WindowDialogTest, ColourMappingPreviewFollowsTheSlidersAndTheWindowTakesTheMapping) {
  open("colours", tsStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  // Colour now depends on depth while the place of a dot still depends on salinity and
  // temperature, so each dot tests the mapping at one known value.
  w.zVar = 1;  // dots coloured by depth
  w.zMin = 0.0f;
  w.zMax = 1000.0f;
  w.dotSize = 2.0f;
  w.symbolSize = 2.0f;
  window->views().replot(0);
  pointAt(1);
  prompter.onDialog([&](QDialog& d) {
    auto& dialog = dynamic_cast<setcolmapDlg&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Depth  Color Mapping");
    // The status text runs against the sliders: it shows 196 less the slider value, so 100 reads
    // 96 and 195 reads 1.
    EXPECT_EQ(dialog.medianValue(), 100);
    EXPECT_EQ(dialog.nonlinValue(), 195);
    EXPECT_EQ(window->statusParts().progressLabel->text(), "Median: 96  -  Nonlinearity: 1");
    // Taken as an image before the slider moves, so that the comparison below sees a change of the
    // picture and not just of the numbers.
    const QImage before = dialog.preview()->grab().toImage();
    dialog.Slider2->setValue(100);  // span 5: strongly nonlinear
    EXPECT_EQ(window->statusParts().progressLabel->text(), "Median: 96  -  Nonlinearity: 96");
    EXPECT_NE(dialog.preview()->grab().toImage(), before) << "the preview shows the new map";
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::ColourMapping);
  // The span of 5 lies evenly about zero because the median slider was left where it was.
  EXPECT_FLOAT_EQ(w.colorStretchLow, -2.5f);
  EXPECT_FLOAT_EQ(w.colorStretchHigh, 2.5f);
  // The dialog's text goes; the position under the pointer comes back with
  // the current station shown again after the replot.
  EXPECT_FALSE(window->statusParts().progressLabel->text().startsWith("Median"));
  EXPECT_EQ(w.redraw, 0);
  // A value's colour by the tanh stretch, worked out here.
  const auto colourOf = [](float z) {
    // Depth 0 gives colour 33, depth 500 gives g = 0.5 and colour 33 + 55 = 88, and depth 1000
    // gives 143. The tanh makes the colours change fastest around the middle depth.
    const double t = z / 1000.0, low = -2.5, high = 2.5;
    const double g = (std::tanh(low + t * (high - low)) - std::tanh(low)) / (std::tanh(high) - std::tanh(low));
    return 33 + static_cast<int>(110.0 * g);
  };
  int checked = 0;
  for (const ProfileSpec& s : tsStations())
    for (size_t i = 0; i < s.depth.size(); ++i) {
      // The temperature axis ends at 20, and samples this close to its upper end are left out.
      if (s.temperature[i] > 19.0f) continue;
      EXPECT_TRUE(colourNear(canvas(), windowPixel(w, s.salinity[i], s.temperature[i]), paletteColour(colourOf(s.depth[i]))))
          << "depth " << s.depth[i] << " colour " << colourOf(s.depth[i]);
      ++checked;
    }
  EXPECT_GE(checked, 15);
}

TEST_F(WindowDialogTest, DisplayOptionsRecolourTheDotsOfTheWindow) {
  open("options", tsStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  window->views().replot(0);
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<dopt1Dlg&>(d);
    EXPECT_EQ(dialog.windowTitle(), "Display Options Window 1");
    // The box counts in tenths: 12 stands for a dot size of 1.2, and the 20 set below becomes 2.0.
    EXPECT_EQ(dialog.SpinBox1->value(), 12);
    dialog.ComboBox4->setCurrentIndex(6);
    // Called directly after the colour is chosen, since the preview is compared in the next step.
    dialog.newColor();
    EXPECT_EQ(dialog.preview()->colorIndex, 6);
    dialog.SpinBox1->setValue(20);
    dialog.PushButton8->click();
    return 1;
  });
  pointAt(1);
  dispatch(cmd::DisplayOptions);  // Display Options of the window under the pointer
  EXPECT_EQ(w.dotColor, 6);
  EXPECT_FLOAT_EQ(w.dotSize, 2.0f);
  EXPECT_EQ(w.redraw, 0);
  for (const ProfileSpec& s : tsStations())
    EXPECT_TRUE(colourNear(canvas(), windowPixel(w, s.salinity[2], s.temperature[2]), paletteColour(6)));
  // Looks for the former colour at a place where the new one was just found, to show that the dots
  // were replaced and not merely added to.
  EXPECT_FALSE(colourNear(canvas(), windowPixel(w, tsStations()[0].salinity[2], tsStations()[0].temperature[2]),
                          paletteColour(4), 2))
      << "the old colour is gone";

  // Nothing changed: the snapshot is taken back, the configuration stays unchanged.
  viewModel().configChange = ConfigChange::None;
  prompter.onDialog([](QDialog& d) {
    dynamic_cast<dopt1Dlg&>(d).PushButton8->click();
    return 1;
  });
  // This command picks its dialog by the window: dopt1Dlg for a scatter window without a Z
  // variable as here, dopt2Dlg with one as in the contour test, and dopt3Dlg in the STATION mode.
  dispatch(cmd::DataWindowProperties);
  EXPECT_EQ(viewModel().configChange, ConfigChange::None);
}

// In the STATION mode Window Properties opens the profile options: a
// profile without its line keeps only the symbols at the samples.
TEST_F(WindowDialogTest, StationWindowPropertiesSetTheProfileLine) {
  // Kept in a variable because the reference s below points into it; a temporary from tsStations()
  // would be gone by then.
  const std::vector<ProfileSpec> stations = tsStations();
  open("profileoptions", stations);
  RCollection& c = window->session().collection;
  StationListEntry e;
  ASSERT_TRUE(c.readValidStation(1, e));
  // The profile is drawn for a picked station. The first valid station is picked, and the checks
  // below take it to be stations[0].
  c.currentStation().picked().append({1, e.station, 1.0f, 0.0f});
  WindowSettings& w = viewModel().window(kViewStation, 1);
  // The larger depth is given as yMin, so depth grows downwards.
  w.xMin = 0.0f, w.xMax = 20.0f, w.yMin = 1100.0f, w.yMax = 0.0f;
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<dopt3Dlg&>(d);
    dialog.ComboBox4->setCurrentIndex(0);  // no line
    dialog.PushButton8->click();
    return 1;
  });
  dispatch(cmd::DataWindowProperties);
  // Entry 0 of the line box is stored as -1, which stands for no line.
  EXPECT_EQ(w.profileLineWidth, -1);
  EXPECT_EQ(w.redraw, 0);
  const QRgb colour = paletteColour(kProfileColors[0]);
  const ProfileSpec& s = stations[0];
  // Halfway between two neighbouring samples, where a straight line joining them would have to
  // pass. The symbols sit at the samples themselves, so colour found here could only come from the
  // line.
  const float t = 0.5f * (s.temperature[1] + s.temperature[2]), d = 0.5f * (s.depth[1] + s.depth[2]);
  EXPECT_FALSE(colourNear(canvas(), windowPixel(w, t, d), colour, 1)) << "no line between the samples";
  for (size_t i = 0; i < s.depth.size(); ++i)
    EXPECT_TRUE(colourNear(canvas(), windowPixel(w, s.temperature[i], s.depth[i]), colour, 2)) << "symbol " << i;
}

TEST_F(WindowDialogTest, VariableSettingsShowAndSetTheDisplayRangeOfTheWindows) {
  open("settings", tsStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  window->views().replot(0);
  // The dialog starts with the variable under the pointer. It is set directly here, so no pointer
  // movement is needed.
  window->pointer().hoverVariable = 3;  // salinity
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<defvarsettingsDlg&>(d);
    EXPECT_TRUE(dialog.LineEdit2->isEnabled());
    // The fields show the range of the window that displays salinity, 34 to 36, and not one
    // computed from the data.
    EXPECT_EQ(dialog.LineEdit2->text(), "34");
    EXPECT_EQ(dialog.LineEdit3->text(), "36");
    dialog.LineEdit2->setText("34.6");
    dialog.LineEdit3->setText("35.4");
    dialog.PushButton1->click();
    return 1;
  });
  dispatch(cmd::VariableSettings);
  EXPECT_FLOAT_EQ(w.xMin, 34.6f);
  EXPECT_FLOAT_EQ(w.xMax, 35.4f);
  EXPECT_EQ(w.redraw, 0) << "drawn with the new range";
  const QRgb dot = paletteColour(4);
  // The sample has to lie within 34.6 to 35.4, or the redrawn window would hold no dot for it.
  const ProfileSpec s = tsStations()[1];
  EXPECT_TRUE(colourNear(canvas(), windowPixel(w, s.salinity[2], s.temperature[2]), dot));
}

// A range goes to the windows as soon as another variable is chosen; Cancel
// then restores the labels but leaves the windows with the new range.
TEST_F(WindowDialogTest, VariableSettingsCancelKeepsTheRangeGivenToTheWindows) {
  open("settings", tsStations());
  dispatch(cmd::ScatterMode);
  WindowSettings& w = tsWindow();
  window->views().replot(0);
  window->pointer().hoverVariable = 3;  // salinity
  // Copied before the dialog runs, because the dialog may write to the variable's own label.
  const std::string label = window->session().collection.variables().vars[3].label;
  prompter.onDialog([](QDialog& d) {
    auto& dialog = dynamic_cast<defvarsettingsDlg&>(d);
    dialog.LineEdit1->setText("Salt");
    dialog.LineEdit2->setText("34.5");
    // Moving on to another variable is what hands the typed 34.5 to the windows, before Cancel is
    // pressed.
    dialog.newVariable(0);
    dialog.PushButton2->click();
    return 0;
  });
  dispatch(cmd::VariableSettings);
  EXPECT_EQ(window->session().collection.variables().vars[3].label, label);
  // The label is back, but the range is not taken back with it: Cancel undoes only part of what
  // was typed.
  EXPECT_FLOAT_EQ(w.xMin, 34.5f);
  EXPECT_EQ(w.redraw, 0) << "drawn with the new range";
}

}  // namespace
}  // namespace qel::test
