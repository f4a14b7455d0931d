// The lines of the plotting script, the axis layout and the scene file.
#include "qelmp/collection/current_station.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/plotvalues/plot_scripts.h"
#include "qelmp/views/plotvalues/plot_value_context.h"
#include "qelmp/views/postscript/window_output.h"

#include <gtest/gtest.h>

#include <QRect>
#include <filesystem>
#include <string>

#include "qelmp/collection/headless_collection_host.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/views/model/view_model.h"
#include "tests/support/test_paths.h"
#include "tests/support/variable_set_writer.h"

namespace qel {
namespace {

// Each test gets its own collection in a temporary directory and a window of 10 x 6 cm with a z
// range of 2 to 12, the numbers that return in the expected script lines. The view model is
// reached through a function rather than owned here, so it is reset before the set-up and again
// afterwards to keep one test's canvas and map out of the next.
class PlotScriptsTest : public ::testing::Test {
 protected:
  PlotScriptsTest() : host(dir.path()), collection(host, host.currentStation()) {
    resetViewModel();
    setCanvasExtent(1140, 836, 30.0f, 22.0f);
    w.zMin = 2.0f;
    w.zMax = 12.0f;
    w.xLengthCm = 10.0f;
    w.yLengthCm = 6.0f;
  }
  ~PlotScriptsTest() override { resetViewModel(); }
  // Only the mode differs between the contexts of these tests; the directory is passed with a
  // trailing slash, once for the window output and once for the plot context.
  PlotValueContext context(int mode) {
    return PlotValueContext{WindowOutput{viewModel(), collection, collection.variables(),
                                         host.currentStation().picked(), host.runStatus(), mode, dir.path() + "/", {},
                                         "Quelmar", 0, 0},
                            dir.path() + "/", "/opt/qel/bin_lx/PSGraph.ps", QRect(), nullptr};
  }
  // The order of these members matters: they are built as declared, and the host needs the path of
  // the directory, the collection the host. They are destroyed in reverse, so the directory
  // outlives both.
  test::TempDir dir;
  HeadlessCollectionHost host;
  RCollection collection;
  WindowSettings w;
};

TEST_F(PlotScriptsTest, FieldBlockCarriesTheUserSystemOfTheMode) {
  std::string scatter, surface;
  writeFieldPlotCommands(scatter, "win2", w, context(kViewScatter));
  writeFieldPlotCommands(surface, "win2", w, context(kViewSurface));
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the script begins with this text.
  EXPECT_EQ(scatter.rfind("\npalette_load Qel.pal\noa_load win2\nps_code \"%OA win2\"\nps_usrsys 1\n", 0), 0u);
  EXPECT_NE(surface.find("ps_usrsys 0\n"), std::string::npos);
  // The last two numbers are the window's zMin and zMax.
  EXPECT_NE(scatter.find("shade_property 1 -0.1 0.1 15 2 12\n"), std::string::npos);
  int bands = 0;
  // Each search starts one character after the last hit, so the loop counts every contour line
  // once and ends at npos.
  for (size_t at = scatter.find("contour_property "); at != std::string::npos;
       at = scatter.find("contour_property ", at + 1))
    ++bands;
  EXPECT_EQ(bands, 5);
  // The expected last line is 16 characters long including its newline, so this compares exactly
  // the end of the script.
  EXPECT_EQ(scatter.substr(scatter.size() - 16), "rubbout_bad 2.5\n");
}

// Both axes shrink to 0.1 cm, and the mark is then written as 0.10; the two blanks before it are
// part of the expected text.
TEST_F(PlotScriptsTest, SmallWindowsGetTheSmallestDataMark) {
  w.xLengthCm = w.yLengthCm = 0.1f;
  std::string script;
  writeFieldPlotCommands(script, "win1", w, context(kViewScatter));
  EXPECT_NE(script.find("show_data-pos  0.10 0\n"), std::string::npos);
}

TEST_F(PlotScriptsTest, DataBlockShadesByZOrPlotsPlain) {
  std::string plain, shaded;
  w.dotSize = 0.9f;
  writeDataPlotCommands(plain, "win3", w);
  EXPECT_EQ(plain, "\nps_code \"%OA win3\"\ndata_load win3\nps_usrsys 1\nplot_data 0.9\n");
  // Setting a z variable switches the last command from plot_data to shade_data, which keeps the
  // dot size and adds the z range 2 to 12.
  w.zVar = 4;
  writeDataPlotCommands(shaded, "win3", w);
  EXPECT_NE(shaded.find("shade_data 0.9 -0.1 0.1 2 12\n"), std::string::npos);
}

TEST_F(PlotScriptsTest, BathymetryOverlayOnlyWhereTheDepthHasAFile) {
  std::string script;
  writeBathymetryOverlayCommands(script, dir.path(), 2500.0f, context(kViewSurface));
  EXPECT_EQ(script, "ps_overlay overlay.tpl\n");
  std::filesystem::create_directories(dir.file("bathymetry"));
  // The contour files are empty, so whatever the overlay holds later was added by the writer. For
  // 2500 m it takes 2000m.cdt, the deepest file not below the requested depth; 3000m.cdt is just
  // as near but too deep.
  for (const char* name : {"1000m.cdt", "2000m.cdt", "3000m.cdt", "Coast.cdt"}) test::writeFile(dir.file("bathymetry/") + name, "");
  script.clear();
  writeBathymetryOverlayCommands(script, dir.path(), 500.0f, context(kViewSurface));
  EXPECT_EQ(script, "ps_overlay overlay.tpl\n") << "no file as shallow as 500 m";
  EXPECT_FALSE(std::filesystem::exists(dir.file("1000m.cdt")));
  script.clear();
  writeBathymetryOverlayCommands(script, dir.path(), 2500.0f, context(kViewSurface));
  EXPECT_EQ(script, "ps_overlay 2000m.cdt\nps_overlay overlay.tpl\n");
  // The overlay names its contour file in a comment only: every other line
  // of it is PostScript that a plot executes.
  const std::string overlay = test::readFile(dir.file("2000m.cdt"));
  EXPECT_EQ(overlay.rfind("\n0.8 setgray\n% 2000m.cdt\n", 0), 0u);
  // The grey set at the top is put back to black in the last ten characters, so what is drawn
  // after the overlay is not left grey.
  EXPECT_EQ(overlay.substr(overlay.size() - 10), "0 setgray\n");
}

TEST_F(PlotScriptsTest, AxisLayoutFileLines) {
  const std::string base = dir.file("win1");
  // The base name has no extension; the writer appends .oal. For each axis the title comes first,
  // then the two limits, the length and the offset.
  writeAxisLayoutFile(base, "", "Temperature", 0.0f, 20.0f, 7.0f, 2.6f, "Depth [m]", 5000.0f, 0.0f, 7.7f, 11.5f);
  const std::string text = test::readFile(base + ".oal");
  // The empty title still gets its line. Numbers have two decimals and are right-aligned in nine
  // columns after the equals sign, so 20 becomes four blanks and 20.00.
  EXPECT_EQ(text.rfind("   title =\n  xtitle =Temperature\n  ytitle =Depth [m]\n    xmin =     0.00\n    xmax =    20.00\n",
                       0),
            0u);
  EXPECT_NE(text.find("   xslen =     7.00\n     xof =     2.60\n   yslen =     7.70\n     yof =    11.50\n"),
            std::string::npos);
}

TEST_F(PlotScriptsTest, SceneFileLines) {
  MapSettings& m = viewModel().map;
  // The fractions show that the map limits are cut towards zero: -30.5 gives -30 where rounding
  // down would give -31, and 20.7 gives 20 where rounding would give 21.
  m.lonMin = -30.5f;
  m.lonMax = 20.7f;
  m.latMin = -10.2f;
  m.latMax = 60.9f;
  // The upper range of variable 1 becomes the bottom of the scene, with its sign turned: 5500 is
  // written as -5500, and the top is 0.
  writableVariables(collection).vars[1].rangeMax = 5500.0f;
  setVariableLabel(writableVariables(collection).vars[2], "Oxygen [umol/kg]", 7, 1);
  // The z variable picks the label of the Property line, here that of variable 2, followed by the
  // window's z range.
  w.zVar = 2;
  writeSceneFile(context(kViewSection), dir.path(), "win1", w);
  const std::string text = test::readFile(dir.path() + "/win1.q3d");
  EXPECT_NE(text.find("Scene\t-30\t-10\t-5500\t20\t60\t0\t250\t250\t0\t18\t17\t45\n\n"), std::string::npos);
  EXPECT_EQ(text.find("Coastlines"), std::string::npos) << "no coastline layer";
  EXPECT_NE(text.find("Property\tOxygen [umol/kg]\t2\t12\t-0.1\t0.1\n"), std::string::npos);
  EXPECT_NE(text.find("Section\t" + dir.path() + "\twin1\toverlay.tpl\t1\t1\t0.9\n"), std::string::npos);
}

}  // namespace
}  // namespace qel
