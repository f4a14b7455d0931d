/*
 * Turns window settings into command lines for an external plotting program and into small files
 * that go with them. The script functions append to the caller's text, so the caller fixes the
 * order: head, map, the windows one by one, end. The bathymetry function does both, writing its
 * overlay file first and then the line that loads it. The axis layout and scene functions leave
 * the script alone and write one file each, named after the window.
 */
#include "qelmp/views/plotvalues/plot_scripts.h"

#include <algorithm>
#include <cmath>

#include "bromlet/autoscale.h"
#include "bromlet/colormap.h"
#include "bromlet/contour.h"
#include "platform/cnumeric.h"
#include "qelmp/collection/user_file.h"
#include "qelmp/collection/variable_def.h"
#include "qelmp/collection/variable_set.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/postscript/window_output.h"

namespace qel {
namespace {

using platform::cformat;

MapDrawContext mapFilesOf(const PlotValueContext& context) {
  const WindowOutput& out = context.output;
  return MapDrawContext{out.model, out.viewMode, out.coastDataDir, "", nullptr};
}

}  // namespace

void writePlotScriptHead(std::string& script, const int box[4], const std::string& prologPath) {
  script += "ps_open plot.ps\n";
  script += "ps_code \"%!PS-Adobe-3.0 EPSF-3.0\"\n";
  script += "ps_code \"%%Pages: 1\"\n";
  script += "ps_code \"%%DocumentFonts: Helvetica-Bold Helvetica\"\n";
  // The box comes as left, top, right, bottom, while PostScript wants left, bottom, right, top,
  // hence the index order 0, 3, 2, 1. Text passed through cformat needs four percent signs to
  // leave two; the plain literals around it need just two.
  script += cformat("ps_code \"%%%%BoundingBox: %d %d %d %d\"\n", box[0], box[3], box[2], box[1]);
  script += "ps_code \"%%EndComments\"\n";
  script += cformat("ps_include %s\n", prologPath.c_str());
  script += "ps_code \"%%Page: 1 1\"\n";
  script += "ps_code \"%%PageOrientation: Landscape\"\n";
  // runPlotValueExport passes the same 0.9 to windowRectToPS for the bounding box, so change both
  // together.
  script += cformat("ps_code \"BeginPlot\"\nps_code \"/usrrot? true def %6.2g magnify\"\n", 0.9);
}

void writePlotScriptMap(std::string& script, const PlotValueContext& context) {
  const MapSettings& m = context.output.model.map;
  // The 2.0 added to both offsets is the same number runPlotValueExport hands to windowRectToPS.
  script += cformat("\nps_code \"%%OA Map\"\nps_mapusrsys %g %g %g %g %g %g %g %g %d\n", m.projXMin, m.projXMax,
                    m.xLengthCm, m.xOffsetCm + 2.0f, m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm + 2.0f,
                    m.projection);
  // writeMapClip makes mapclip.ps only for a projection other than 0; the same test here keeps the
  // script from naming a file that was not made.
  if (m.projection != 0) script += "ps_overlay mapclip.ps\n";
  script += "ps_overlay map.ps\nps_overlay section.ps\n";
}

void writePlotScriptEnd(std::string& script) { script += "\nps_close\n"; }

void writeFieldPlotCommands(std::string& script, const std::string& name, const WindowSettings& w,
                            const PlotValueContext& context) {
  const bool surface = context.output.viewMode == kViewSurface;
  script += cformat("\npalette_load %s\n", w.palette);
  script += cformat("oa_load %s\nps_code \"%%OA %s\"\nps_usrsys %d\n", name.c_str(), name.c_str(), surface ? 0 : 1);
  if (surface && context.output.model.map.projection != 0) script += "ps_overlay mapclip.ps\n";
  script += cformat("shade_property 1 %g %g 15 %g %g\n", w.colorStretchLow, w.colorStretchHigh, w.zMin, w.zMax);
  // The mark grows with the window's default font size but not below 0.1: a size of 10 gives 0.2,
  // while a size of 4 would give 0.08 and is raised to 0.1.
  const float markSize = std::max(static_cast<float>(DfltFontSize(w.xLengthCm, w.yLengthCm)) * 0.02f, 0.1f);
  script += cformat("show_data-pos %5.2f 0\n", markSize);
  bromlet::CMapInitialize(w.zMin, w.zMax, w.colorStretchLow, w.colorStretchHigh);
  float previous = w.zMin;
  // Each band covers a fifth of the colour scale, band 0 from 0 to 0.2 and band 4 from 0.8 to 1.
  // The last line of a band is handed to the next as previous, starting with zMin, so the bands
  // must be taken in rising order.
  for (int band = 0; band < 5; ++band) {
    float first = 0, step = 0, last = 0;
    bromlet::CTSelectLines(0.2f * band, 0.2f * band + 0.2f, 4, previous, &first, &step, &last);
    script += cformat("contour_property %g %g %g 1 121\n", first, step, last);
    previous = last;
  }
  script += "rubbout_bad 2.5\n";
}

void writeDataPlotCommands(std::string& script, const std::string& name, const WindowSettings& w) {
  script += cformat("\nps_code \"%%OA %s\"\ndata_load %s\nps_usrsys 1\n", name.c_str(), name.c_str());
  if (w.zVar != 0)
    script += cformat("shade_data %g %g %g %g %g\n", w.dotSize, w.colorStretchLow, w.colorStretchHigh, w.zMin, w.zMax);
  else
    script += cformat("plot_data %g\n", w.dotSize);
}

void writeBathymetryOverlayCommands(std::string& script, const std::string& dir, float isoValue,
                                    const PlotValueContext& context) {
  const MapDrawContext files = mapFilesOf(context);
  std::string name;
  if (findBathymetryFile(files, isoValue, name)) {
    PostScriptStream overlay(dir + "/" + name);
    if (overlay.good()) {
      const MapSettings& m = context.output.model.map;
      overlay.write("\n0.8 setgray\n");
      // The contour file's name as a comment: a bare name would be executed
      // as an undefined PostScript operator.
      overlay.write(cformat("%% %s%s\n", m.coastlineSet, name.c_str()));
      DrawWorld(nullptr, &overlay, files.layerFilePath("bathymetry", name).c_str(), m.lonMin, m.lonMax, m.latMin,
                m.latMax, m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm,
                m.yOffsetCm, 1, 0);
      overlay.write("0 setgray\n");
      // Only a file that closed without error is named in the script. The overlay.tpl line below
      // is added in either case, after the bathymetry, so the coastline lies on top.
      if (overlay.close()) script += cformat("ps_overlay %s\n", name.c_str());
    }
  }
  script += "ps_overlay overlay.tpl\n";
}

void writeAxisLayoutFile(const std::string& base, const std::string& title, const std::string& xTitle, float xMin,
                         float xMax, float xLength, float xOffset, const std::string& yTitle, float yMin, float yMax,
                         float yLength, float yOffset) {
  struct Scale {
    float min = 0, max = 0, start = 0, tic = 0, ltic = 0;
  };
  const auto autoScale = [](float a, float b) {
    Scale s;
    bromlet::AutoScale(a, b, &s.min, &s.max, &s.start, &s.tic, &s.ltic);
    return s;
  };
  const Scale x = autoScale(xMin, xMax), y = autoScale(yMin, yMax);
  // The s scales start from 0 and 17 percent of the axis range; fabs keeps the length positive on
  // a reversed axis. A range of 10 to 60 passes 0.17 * 50 = 8.5 to AutoScale as the upper end.
  const Scale sx = autoScale(0.0f, 0.17f * std::fabs(xMax - xMin)), sy = autoScale(0.0f, 0.17f * std::fabs(yMax - yMin));
  std::string text = cformat("   title =%s\n  xtitle =%s\n  ytitle =%s\n", title.c_str(), xTitle.c_str(), yTitle.c_str());
  // The axis keeps the window's exact limits and takes only the start and the tick steps from
  // AutoScale, whereas the s scales below take their limits from it too.
  text += cformat("    xmin =%9.2f\n    xmax =%9.2f\n  xstart =%9.2f\n    xtic =%9.2f\n   xltic =%9.2f\n", xMin, xMax,
                  x.start, x.tic, x.ltic);
  text += cformat("    ymin =%9.2f\n    ymax =%9.2f\n  ystart =%9.2f\n    ytic =%9.2f\n   yltic =%9.2f\n", yMin, yMax,
                  y.start, y.tic, y.ltic);
  text += cformat("   sxmin =%9.2f\n   sxmax =%9.2f\n sxstart =%9.2f\n   sxtic =%9.2f\n  sxltic =%9.2f\n", sx.min,
                  sx.max, sx.start, sx.tic, sx.ltic);
  text += cformat("   symin =%9.2f\n   symax =%9.2f\n systart =%9.2f\n   sytic =%9.2f\n  syltic =%9.2f\n", sy.min,
                  sy.max, sy.start, sy.tic, sy.ltic);
  text += cformat("   xslen =%9.2f\n     xof =%9.2f\n   yslen =%9.2f\n     yof =%9.2f\n", xLength, xOffset, yLength,
                  yOffset);
  writeUserFile(base + ".oal", text);
}

void writeSceneFile(const PlotValueContext& context, const std::string& dir, const std::string& name,
                    const WindowSettings& w) {
  const WindowOutput& out = context.output;
  const MapSettings& m = out.model.map;
  const VariableSet& variables = out.variables;
  // Without a palettePath function the bare palette name is written. A temporary string lives
  // until the end of the statement, so its c_str stays valid during cformat.
  std::string text = cformat("Palette\t%s\n", out.palettePath ? out.palettePath(w.palette).c_str() : w.palette);
  if (m.layerCount[kLayerKindCoastlines] > 0) {
    const MapLayer& coast = out.model.layerSets.layers[kLayerKindCoastlines][0];
    text += cformat("Coastlines\t%s\n", mapFilesOf(context).layerFilePath("", coast.fileName).c_str());
  }
  text += "Bathymetry\tETOPO\tIBCAO\n";
  text += cformat("Projection\t%d\t%g\t%g\n", m.projection, m.centerLon, m.centerLat);
  text += "Viewport\t0.\t0.1\t1.\t0.9\n";
  // The casts cut toward zero, so -30.7 becomes -30. The upper range limit of variable 1 is
  // negated: 5500 is written as -5500.
  text += cformat("Scene\t%d\t%d\t%d\t%d\t%d\t0\t250\t250\t0\t18\t17\t45\n\n", static_cast<int>(m.lonMin),
                  static_cast<int>(m.latMin), static_cast<int>(-variables.vars[1].rangeMax),
                  static_cast<int>(m.lonMax), static_cast<int>(m.latMax));
  // The sign of the variable number is dropped before it serves as an index; a number beyond the
  // table gives an empty label.
  const int z = std::abs(w.zVar);
  text += cformat("Property\t%s\t%g\t%g\t%g\t%g\n",
                  z < kVariableSlots ? variables.vars[static_cast<size_t>(z)].label : "", w.zMin, w.zMax,
                  w.colorStretchLow, w.colorStretchHigh);
  text += cformat("Section\t%s\t%s\toverlay.tpl\t1\t1\t0.9\n", dir.c_str(), name.c_str());
  writeUserFile(dir + "/" + name + ".q3d", text);
}

}  // namespace qel
