/*
 * Exports the plot windows of one view mode into a folder of their own, led by runPlotValueExport.
 * First exportPlotValues asks for the identifier, creates or empties the folder and writes the
 * pieces the windows share, such as map, section and clip path. Then the painted windows are taken
 * in turn, and the writer for the mode puts out their points or fields. Meanwhile two texts grow
 * in memory, the plot script and the objans input, and reach the disk only at the end. A reference
 * export leaves out the shared pieces and the windows without a Z variable.
 */
#include "qelmp/views/plotvalues/plot_value_export.h"

#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "bromlet/constants.h"
#include "bromlet/geometry.h"
#include "bromlet/oa_files.h"
#include "bromlet/objective_analysis.h"
#include "bromlet/paths.h"
#include "bromlet/projection.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/prompter.h"
#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/iso_surface_var.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/collection/user_file.h"
#include "qelmp/common/viewmode.h"
#include "qelmp/draw/fields.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/model/window_settings.h"
#include "qelmp/views/plotvalues/dialogs/oaexportdlg.h"
#include "qelmp/views/plotvalues/plot_scripts.h"
#include "qelmp/views/postscript/window_blocks.h"
#include "qelmp/views/postscript/window_decorations.h"
#include "qelmp/views/postscript/window_output.h"
#include "qelmp/views/windows/gridding.h"
#include "qelmp/views/windows/station_values.h"
#include "qelmp/views/windows/window_field_data.h"
#include "qelmp/views/windows/window_labels.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

namespace fs = std::filesystem;
using platform::cformat;

constexpr int kMaxExportColumns = 500;

// One input block for each exported window with a Z variable; runPlotValueExport strings the
// blocks together into objans.inp.
std::string objansBlock(const std::string& name) {
  return cformat("oaname   =%s\nmode     =1\nilrr     =1\nfac      =2.0\nierr     =0\n", name.c_str());
}

// The identifier the user gives: the configuration's name proposed,
// blanks, slashes and colons made underscores; false when cancelled.
bool askExportIdentifier(PlotValueContext& context, std::string& id, int& includeMissingZ) {
  char dir[bromlet::kPathCapacity] = {}, name[bromlet::kPathCapacity] = {};
  bromlet::dcmpnam(context.output.model.configuration.c_str(), dir, name);
  DlgParamBlock.setCaption("Enter Export ID String");
  DlgParamBlock.setText(name);
  oaexportDlg dialog(context.parent);
  platform::prompter().runDialog(dialog);
  if (DlgParamBlock.result == 0) return false;
  // The text is copied out of the parameter block because ValidateFileName changes it in place;
  // the equal buffer size rules out truncation.
  char text[sizeof DlgParamBlock.text];
  std::snprintf(text, sizeof text, "%s", DlgParamBlock.text);
  bromlet::ValidateFileName(text);
  id = text;
  // Set only after OK, so a cancelled dialog leaves the caller's value as it was.
  includeMissingZ = DlgParamBlock.mode;
  return true;
}

// An existing export directory is emptied after the user agreed.
bool prepareExportDirectory(const std::string& dir) {
  std::error_code ec;
  // create_directories returns false when it made nothing new, so the second exists call decides
  // whether the folder is there after all.
  if (!fs::exists(dir, ec)) return fs::create_directories(dir, ec) || fs::exists(dir, ec);
  const int answer = platform::prompter().ask(platform::MessageIcon::Information, "Export Directory Exists ...",
                                              cformat("About to delete all files in: %s\n\nProceed?", dir.c_str()),
                                              {"&Yes", "&No", "&Cancel"}, 0, 2);
  // Only the first button, Yes, goes on; No and Cancel both end the export with the old files
  // untouched.
  if (answer != 0) return false;
  // Only regular files directly in the folder are removed; subfolders and what they hold stay.
  // Errors go to ec instead of being thrown.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
  return true;
}

// The station map's user system, without page offsets.
struct MapUserSystem {
  float xMin, xMax, xLength, xOffset, yMin, yMax, yLength, yOffset;
};
MapUserSystem mapUserSystem(const MapSettings& m) {
  return {m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm};
}

// The section's spine: x (distance, longitude or latitude), longitude, latitude.
void writeSpineTable(const std::string& path, const SectionDefinition& section) {
  std::string text = "    xcor      lon     lat\n";
  float distance = 0.0f;
  // The count is capped at the size of the point array, so a larger pointCount cannot read past
  // it.
  for (int i = 0; i < std::min(section.pointCount, kSectionPoints); ++i) {
    const SectionPoint& p = section.points[i];
    if (i > 0) {
      const SectionPoint& q = section.points[i - 1];
      distance += static_cast<float>(bromlet::calDistance(q.lon, q.lat, p.lon, p.lat));
    }
    // Kind 1 takes the longitude, kind 2 the latitude, and other kinds the distance summed along
    // the spine. Legs of 100 and 50 give 0, 100 and 150 for three points.
    const float x = section.coordinateKind == 1 ? p.lon : section.coordinateKind == 2 ? p.lat : distance;
    text += cformat("%8.2f%9.3f%8.3f\n", x, p.lon, p.lat);
  }
  writeUserFile(path, text);
}

// The labels of the picked stations at their section distances.
void writeStationLabels(const std::string& path, RCollection& c, PickedStations& picked) {
  std::string text = "%% station-labels start\n0 setgray usrsys /lorg 8 def 5 SetMyFont\n";
  StationHeaderScan headers(c);
  for (int k = 1; k <= picked.count(); ++k) {
    SelListEntry entry;
    StationHeader header;
    int16_t counts[kStationVarSlots] = {};
    // A station whose list entry or header cannot be read gets no label; the others are still
    // written.
    if (!picked.read(k, entry) || headers.read(entry.station, header, counts) != 0) continue;
    // The extra zero byte ends the text even when the header's station field is filled to its last
    // character, as memcpy adds no terminator.
    char label[sizeof header.station + 1] = {};
    std::memcpy(label, header.station, sizeof header.station);
    text += cformat("/labl [(%s)] def 90 %10.3f ymax rotlabl\n", bromlet::Tstrip(label), entry.position);
  }
  writeUserFile(path, text + "dousrframe\n%% station-labels end\n");
}

void writeMapPieces(const PlotValueContext& context, const std::string& dir) {
  PostScriptStream map(dir + "/map.ps");
  if (!map.good()) return;
  map.write("\n%%PS-WINDOW: QEL_MapWindow begin\n");
  // PostScript paints later marks over earlier ones, so the order of these calls decides what
  // stays visible: base map first, clipped overlays last.
  writePSBaseMap1(&map, context.output, 0, 1);
  writePSBaseMap2(&map, context.output, 0, 1);
  writePSClippedOverlays(&map, context.output, 0, 1);
  map.write("%%PS-WINDOW: QEL_MapWindow end\n\n");
  map.close();
}

// The section's bottom polygon against variable 1 and its outline on the
// map, both after the map pieces have set up the map's projection.
void writeSectionPieces(const PlotValueContext& context, const std::string& dir) {
  const WindowOutput& out = context.output;
  PostScriptStream bottom(dir + "/overlay.top");
  if (bottom.good()) {
    writePSSectionTopography(nullptr, &bottom, out.collection.variables(), out.model.section, nullptr);
    bottom.close();
  }
  PostScriptStream outline(dir + "/section.ps");
  // The two files do not depend on each other: when overlay.top cannot be opened, section.ps is
  // still tried.
  if (outline.good()) {
    writePSSectionOutline(nullptr, &outline, out.model, context.sectionReady);
    outline.close();
  }
}

// The coastline and frame of the station map over a surface field.
void writeSurfaceOverlay(const PlotValueContext& context, const std::string& dir) {
  // In a SECTION export the same file name holds the spine table. The two cannot clash, since one
  // export handles a single view mode.
  PostScriptStream overlay(dir + "/overlay.tpl");
  if (!overlay.good()) return;
  const WindowOutput& out = context.output;
  const MapSettings& m = out.model.map;
  const MapUserSystem u = mapUserSystem(m);
  overlay.write("%% overlay.tpl start\n0.3 setgray\n");
  if (m.layerCount[kLayerKindCoastlines] > 0) {
    const MapDrawContext files{out.model, out.viewMode, out.coastDataDir, "", nullptr};
    const MapLayer& coast = out.model.layerSets.layers[kLayerKindCoastlines][0];
    DrawWorld(nullptr, &overlay, files.layerFilePath("", coast.fileName).c_str(), m.lonMin, m.lonMax, m.latMin,
              m.latMax, u.xMin, u.xMax, u.xLength, u.xOffset, u.yMin, u.yMax, u.yLength, u.yOffset, 1, 0);
  }
  // Drawn after the coastline, so the frame stays on top where they meet. It is also drawn when
  // the map has no coastline layer.
  DrawMapFrame(nullptr, &overlay, m.lonMin, m.lonMax, m.latMin, m.latMax, u.xMin, u.xMax, u.xLength, u.xOffset, u.yMin,
               u.yMax, u.yLength, u.yOffset, 10.0f, 0, 1, 1);
  overlay.write("%% overlay.tpl end\n");
  overlay.close();
}

void writeMapClip(const PlotValueContext& context, const std::string& dir) {
  const MapSettings& m = context.output.model.map;
  const MapUserSystem u = mapUserSystem(m);
  PostScriptStream clip(dir + "/mapclip.ps");
  if (!clip.good()) return;
  ClipMapWindow(nullptr, &clip, m.lonMin, m.lonMax, m.latMin, m.latMax, u.xMin, u.xMax, u.xLength, u.xOffset, u.yMin,
                u.yMax, u.yLength, u.yOffset, 1);
  // Type and centre come from the global bromlet::proj and not from the map settings, so the line
  // records whichever projection is in force at this moment. It is written only when the clip file
  // closed without error.
  if (clip.close()) writeUserFile(dir + "/map.prj", cformat("%d %g\n", bromlet::proj.type, bromlet::proj.centreLon));
}

}  // namespace

// Returns 0 when the folder is ready and 1 when the export is to stop, the reverse of the field
// writers below. On success dir and id hold the folder's path without a trailing slash and the
// checked identifier.
int exportPlotValues(PlotValueContext& context, std::string& dir, std::string& id, int reference,
                     int& includeMissingZ) {
  if (!askExportIdentifier(context, id, includeMissingZ)) return 1;
  // These would name the export folder itself or the local folder above it,
  // whose files the export would then delete.
  if (id.empty() || id == "." || id == "..") {
    platform::showMessage(platform::MessageIcon::Warning, "Exporting Plot Values ...",
                          cformat("The ID String \"%s\" names no folder of its own.\n\nNothing is exported.",
                                  id.c_str()));
    return 1;
  }
  const std::string parent = context.localDir + (reference ? "reference" : "export");
  std::error_code ec;
  fs::create_directories(parent, ec);
  dir = parent + "/" + id;
  if (!prepareExportDirectory(dir)) return 1;
  // Written first, this file also shows that the folder takes files; if it fails, nothing else is
  // tried.
  if (!writeUserFile(dir + "/ExportID.txt", id + "\n")) return 1;
  // A reference export needs only the folder and its identifier here; the fields follow in
  // runPlotValueExport.
  if (reference) return 0;
  const int mode = context.output.viewMode;
  ViewModel& model = context.output.model;
  if (mode == kViewSection) {
    SectionDefinition& section = model.section;
    // An unnamed section takes the identifier as its name, cut to the size of the field. The name
    // stays in the context's view model after the export.
    if (section.name[0] == '\0') std::snprintf(section.name, sizeof section.name, "%s", id.c_str());
    writeSpineTable(dir + "/overlay.tpl", section);
    writeStationLabels(dir + "/overlay.lbl", context.output.collection, context.output.picked);
    writeMapPieces(context, dir);
    writeSectionPieces(context, dir);
  }
  if (mode == kViewSurface) writeSurfaceOverlay(context, dir);
  // Must keep the same projection test as the script functions, which name mapclip.ps only when
  // the projection is not 0.
  if ((mode == kViewSection || mode == kViewSurface) && model.map.projection != 0) writeMapClip(context, dir);
  writeUserFile(dir + "/run.bat", "@echo off\nrem objans\nobmean\n");
  return 0;
}

void exportStationWindowPoints(PlotValueContext& context, const std::string& dir, const std::string& name,
                               const WindowSettings& w) {
  RCollection& c = context.output.collection;
  const int xv = std::abs(w.xVar), yv = std::abs(w.yVar);
  // One station buffer is reused for the whole loop; readStation fills it anew for each picked
  // station.
  auto work = std::make_unique<RStation>();
  std::string text;
  PickedStations& picked = context.output.picked;
  for (int k = 1; k <= picked.count(); ++k) {
    SelListEntry entry;
    if (!picked.read(k, entry) || c.readStation(entry.station, work.get(), 1) != 0) continue;
    if (!stationHasVariable(*work, xv) || !stationHasVariable(*work, yv)) continue;
    // The number of samples is taken from variable 1 and serves for both x and y.
    for (int s = 0; s < work->count[1]; ++s) {
      const float x = work->getValue(xv, s, bromlet::xmiss), y = work->getValue(yv, s, bromlet::xmiss);
      // A point needs both values: one missing coordinate drops the pair, so no line of the file
      // holds a missing value.
      if (x == bromlet::xmiss || y == bromlet::xmiss) continue;
      platform::appendFloat(text, x);
      text += ' ';
      platform::appendFloat(text, y);
      text += '\n';
    }
  }
  writeUserFile(dir + "/" + name + ".oai", text);
}

namespace {

// The family of the three field writers; the section writer writes its
// points before the grid set-up and its layout after the field.
int exportWindowField(PlotValueContext& context, const std::string& dir, const std::string& name,
                      const WindowSettings& window, int gridding, int includeMissingZ, bool sectionOrder) {
  RCollection& c = context.output.collection;
  const int mode = context.output.viewMode;
  // Works on a copy, because plotMode is overwritten below and the view model's window must keep
  // its own.
  WindowSettings w = window;
  // Remembered now, since plotMode loses the user's choice before the field is due.
  const bool gridded = w.plotMode == 1 || w.plotMode == 2;
  const std::string base = dir + "/" + name;
  bromlet::OASet set;
  // The set is sized by the samples of the whole collection, not by those of this window. When it
  // cannot be allocated, no file is written and the result is 0.
  if (!OAAllocSet(&set, w.xLengthCm, w.yLengthCm, kMaxExportColumns, c.countSamples())) return 0;
  if (readWindowFieldData(c, context.output.picked, context.output.model.isoSurfaces, mode, w, set) == 0)
    w.plotMode = 0;
  // Of the two OAWriteData calls exactly one runs, so the points are written once, either before
  // or after the grid set-up.
  if (sectionOrder) bromlet::OAWriteData(base.c_str(), &set, includeMissingZ);
  const std::string zTitle = getWindowZLabel(c.variables(), mode, w);
  // From here plotMode only tells whether there is a Z variable: 2 with one, 0 without. This
  // replaces both the user's mode and the 0 set after an empty read. A negative zVar counts as
  // none.
  w.plotMode = w.zVar > 0 ? 2 : 0;
  const std::string xTitle = windowVariableLabel(c.variables(), mode, w.xVar),
                    yTitle = windowVariableLabel(c.variables(), mode, w.yVar);
  setupWindowGrid(set, w, xTitle.c_str(), yTitle.c_str(), zTitle.c_str());
  if (w.plotMode == 2) {
    bromlet::OAWriteGrid(base.c_str(), &set);
    // The grid is written for any window with a Z variable, but the field only when the window was
    // shown gridded, the caller asked for gridding and the gridding succeeded. The tests stand in
    // this order so that gridWindowData runs only when its result is wanted.
    if (gridded && gridding && gridWindowData(set, w, c.host(), context.output.run))
      bromlet::OAWriteField(base.c_str(), &set);
  }
  if (!sectionOrder) bromlet::OAWriteData(base.c_str(), &set, includeMissingZ);
  bromlet::OAWriteLayout(base.c_str(), &set);
  // OAFreeSet reports success as 0, which is turned into the 1 that callers of the field writers
  // get.
  return bromlet::OAFreeSet(&set) == 0 ? 1 : 0;
}

}  // namespace

int exportScatterWindowField(PlotValueContext& context, const std::string& dir, const std::string& name,
                             const WindowSettings& window, int gridding, int includeMissingZ) {
  return exportWindowField(context, dir, name, window, gridding, includeMissingZ, false);
}

int exportSectionWindowField(PlotValueContext& context, const std::string& dir, const std::string& name,
                             const WindowSettings& window, int gridding, int includeMissingZ) {
  return exportWindowField(context, dir, name, window, gridding, includeMissingZ, true);
}

int exportSurfaceWindowField(PlotValueContext& context, const std::string& dir, const std::string& name,
                             const WindowSettings& window, int gridding, int includeMissingZ) {
  return exportWindowField(context, dir, name, window, gridding, includeMissingZ, false);
}

// Returns 1 when both closing files were written, and 0 when the export was stopped or one of them
// failed. The folder's path comes back in dir.
int runPlotValueExport(PlotValueContext& context, int reference, int gridding, std::string& dir) {
  std::string id;
  int includeMissingZ = 0;
  if (exportPlotValues(context, dir, id, reference, includeMissingZ) != 0) return 0;
  RCollection& c = context.output.collection;
  ViewModel& model = context.output.model;
  const int mode = context.output.viewMode;
  // QRect::right and bottom give the last pixel inside, not the edge after it: left 10 and width
  // 100 give 109.
  const int pixels[4] = {context.layoutRect.left(), context.layoutRect.top(), context.layoutRect.right(),
                         context.layoutRect.bottom()};
  int box[4];
  windowRectToPS(box, pixels, 0.9f, 2.0f, 2.0f, 1);
  std::string script, objans;
  writePlotScriptHead(script, box, context.prologPath);
  // The map lines name map.ps and section.ps, which a reference export does not write.
  if (mode == kViewSection && !reference) writePlotScriptMap(script, context);
  // A view mode outside the range from STATION to SURFACE has no windows; only the head and the
  // end of the script are then written.
  const int windows = mode >= kViewStation && mode <= kViewSurface ? model.windowCounts[mode] : 0;
  for (int i = 0; i < windows; ++i) {
    const WindowSettings& w = model.window(mode, i + 1);
    // Unpainted windows are skipped without renumbering: with windows 1 and 3 painted, the files
    // are called win1 and win3.
    if (!w.painted) continue;
    const std::string name = cformat("win%d", i + 1);
    const int xv = std::abs(w.xVar), yv = std::abs(w.yVar), zv = std::abs(w.zVar);
    if (mode == kViewStation) {
      if (reference) continue;
      exportStationWindowPoints(context, dir, name, w);
      writeAxisLayoutFile(dir + "/" + name, "", c.variables().vars[static_cast<size_t>(xv)].label, w.xMin, w.xMax,
                          w.xLengthCm, w.xOffsetCm, c.variables().vars[static_cast<size_t>(yv)].label, w.yMin, w.yMax,
                          w.yLengthCm, w.yOffsetCm);
      writeDataPlotCommands(script, name, w);
    } else if (mode == kViewScatter || mode == kViewSection) {
      // The writers share one signature, so the choice by mode is made once and serves both
      // branches below.
      const auto fieldWriter = mode == kViewScatter ? exportScatterWindowField : exportSectionWindowField;
      if (zv > 0) {
        objans += objansBlock(name);
        fieldWriter(context, dir, name, w, gridding, includeMissingZ);
        if (mode == kViewSection) writeSceneFile(context, dir, name, w);
        writeFieldPlotCommands(script, name, w, context);
        // The polygon in overlay.top is drawn against variable 1, so it belongs only to windows
        // with x variable 0 and y variable 1.
        if (mode == kViewSection && xv == 0 && yv == 1) script += "ps_overlay overlay.top\n%ps_overlay overlay.lbl\n";
      } else if (!reference) {
        fieldWriter(context, dir, name, w, gridding, includeMissingZ);
        writeDataPlotCommands(script, name, w);
      }
    } else if (zv == 0) {
      if (reference) continue;
      // The window's projection is set before the field writer reads its points; the branch with a
      // Z variable keeps the same order.
      setupWindowProjection(model, c, mode, i + 1, false);
      exportSurfaceWindowField(context, dir, name, w, gridding, includeMissingZ);
      writeDataPlotCommands(script, name, w);
    } else {
      writeFieldPlotCommands(script, name, w, context);
      // Comes after the field commands, so the coastline and frame are drawn over the shading.
      script += "ps_overlay overlay.tpl\n";
      // The index is capped at the last slot, so a Z number beyond the table reads that slot
      // instead of memory past the end.
      const ISOSURVAR& iso = c.variables().isoVars[static_cast<size_t>(std::min(zv, kIsoSurfaceSlots - 1))];
      // The bathymetry contour fits only when the surface is one of constant variable 1, because
      // isoValue is then used as the depth to look up.
      if (xv == 0 && yv == 1 && iso.surfaceVariable == 1)
        writeBathymetryOverlayCommands(script, dir, iso.isoValue, context);
      objans += objansBlock(name);
      setupWindowProjection(model, c, mode, i + 1, false);
      exportSurfaceWindowField(context, dir, name, w, gridding, includeMissingZ);
    }
  }
  writePlotScriptEnd(script);
  // The files are written in this order and the second only if the first succeeded, so a failed
  // objans.inp leaves no plot.vsu.
  const bool written = writeUserFile(dir + "/objans.inp", objans) && writeUserFile(dir + "/plot.vsu", script);
  platform::showMessage(platform::MessageIcon::Information, "Exporting Plot Values ...",
                        "X/Y/Z Data of Plot Windows Written to:\n\n" + dir);
  return written ? 1 : 0;
}

}  // namespace qel
