/*
 * Writes a map-type window to a PostScript stream in three passes: the base below the data, the
 * upper layer sets, then coastline, frame, objects and stamp. The first pass must come first, as
 * it sets up the projection and sends the palette and user system to the document. Each pass works
 * out the window's placement again with the page offsets added, and clips to the map outline
 * between gsave and grestore. After a grestore the stream forgets its remembered state, because
 * the interpreter has gone back to an older one. A null stream makes each pass do nothing.
 */
#include "qelmp/views/postscript/window_blocks.h"

#include <string>

#include "bromlet/map_frame.h"
#include "platform/cnumeric.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/stamps.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/map/map_decorations.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/objects/gobject_drawing.h"
#include "qelmp/views/objects/gobject_scene.h"
#include "qelmp/views/postscript/window_decorations.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"

namespace qel {
namespace {

constexpr float kStampSize = 10.0f;

// The window's user system in its current placement, moved by the page offsets.
WindowParams placedOnPage(const WindowOutput& out, int n) {
  // The offsets are added to a local copy, so the window's own placement stays as it is on the
  // canvas.
  WindowParams w = getWindowParams(out.model, out.viewMode, n, false);
  w.xOffset += out.pageOffsetX;
  w.yOffset += out.pageOffsetY;
  return w;
}

void clipToMapOutline(PostScriptStream* ps, const MapSettings& m, const WindowParams& w) {
  ClipMapWindow(nullptr, ps, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                w.yMax, w.yLength, w.yOffset, 0);
}

std::string mapPalettePath(const WindowOutput& out) {
  return out.palettePath ? out.palettePath(out.model.map.palette) : std::string();
}

// Without a path resolver the palette loaded before stays in force.
void loadMapPalette(const WindowOutput& out) {
  if (out.palettePath) LoadPaletteFile(mapPalettePath(out).c_str());
}

// The map layers and colour bar read the window's placement moved to the page origin.
MapDrawContext layerContext(const WindowOutput& out) {
  MapDrawContext context{out.model, out.viewMode, out.coastDataDir, mapPalettePath(out), nullptr};
  context.psOriginX = out.pageOffsetX;
  context.psOriginY = out.pageOffsetY;
  return context;
}

void writeLayerSets(PostScriptStream* ps, const WindowOutput& out, int n, int firstSet, int lastSet, int colourRamp) {
  const MapDrawContext context = layerContext(out);
  // Both ends are included: the first pass asks for sets 0 to 1, the second for 2 to
  // kMapLayerSetCount - 1, so no set is written twice.
  for (int set = firstSet; set <= lastSet; ++set) writePSOverlays(nullptr, ps, context, n, set, colourRamp);
}

// The coastline of the coastline set in its colour, style and width.
void writeCoastline(PostScriptStream* ps, const WindowOutput& out, const WindowParams& w, int colourRamp) {
  const MapSettings& m = out.model.map;
  const int n = m.layerCount[kLayerKindCoastlines];
  if (n < 1) return;
  // Only the first coastline layer is written, however many the set holds; an empty set or a
  // negative colour writes nothing.
  const MapLayer& coast = out.model.layerSets.layers[kLayerKindCoastlines][0];
  const int colour = autoLayerLineColor(coast.lineColor, 0, n, kLayerKindCoastlines, colourRamp);
  if (colour < 0) return;
  PSSetColor(ps, colour);
  ps->write(platform::cformat("%s\n%s\n", psLineStyleName(coast.lineStyle), psLineWidthName(coast.lineWidth)));
  // Style and width went out as plain text, so the remembered line state is dropped before
  // anything relies on it.
  ps->forgetState();
  const std::string path = layerContext(out).layerFilePath("", coast.fileName);
  DrawWorld(nullptr, ps, path.c_str(), m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset,
            w.yMin, w.yMax, w.yLength, w.yOffset, 0, 1);
}

// The window's graphics objects of a drawing order, written on its page.
void writeWindowObjects(PostScriptStream* ps, const WindowOutput& out, int n, int order) {
  const GObjectScene scene{out.model, out.viewMode, 0, out.palettePath, out.pageOffsetX, out.pageOffsetY};
  drawWindowGObjects(nullptr, ps, n, order, 0, scene);
}

}  // namespace

void writePSBaseMap1(PostScriptStream* ps, const WindowOutput& out, int n, int colourRamp) {
  if (!ps) return;
  ViewModel& model = out.model;
  setupWindowProjection(model, out.collection, out.viewMode, n, true);
  mCGS.frameAfterContour = 0;
  // The palette has to be loaded before PSPalette writes it to the document.
  loadMapPalette(out);
  PSPalette(ps);
  const WindowParams own = getWindowParams(model, out.viewMode, n, false);
  // Two systems are set from the same ranges: the drawing state gets the window's own offsets, the
  // document the ones moved to the page. With xOffset 3 and a page offset of -1.88 the document
  // gets 1.12.
  SetupUsrSys(own.xMin, own.xMax, own.xLength, own.xOffset, own.yMin, own.yMax, own.yLength, own.yOffset);
  const WindowParams w = placedOnPage(out, n);
  PSUsrSys(ps, "/frame? false def\n", w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset);
  const bool baseLayers = windowShowsBaseLayers(model, out.viewMode, n) != 0;
  // Written ahead of the clip below, so the map outline does not cut the colour bar.
  if (baseLayers && model.map.drawColorBar) writePSMapColorBar(nullptr, ps, layerContext(out));
  ps->write("\n%%PS-OBJECT: PSBaseMap1 begin\ngsave\n");
  clipToMapOutline(ps, model.map, w);
  const int background = n > 0 ? model.window(out.viewMode, n).backgroundColor : model.map.backgroundColor;
  // The fill covers the window's full rectangle; the clip set just before trims it to the map
  // outline. A negative colour leaves the page bare.
  writePSWindowBackground(nullptr, ps, background);
  if (baseLayers) writeLayerSets(ps, out, n, 0, 1, colourRamp);
  ps->write("\ngrestore\n%%PS-OBJECT: PSBaseMap1 end\n\n");
  ps->forgetState();
  // Objects of order 0 come after the grestore, so the map outline does not clip them.
  writeWindowObjects(ps, out, n, 0);
}

void writePSBaseMap2(PostScriptStream* ps, const WindowOutput& out, int n, int colourRamp) {
  if (!ps) return;
  loadMapPalette(out);
  const WindowParams w = placedOnPage(out, n);
  ps->write("\n%%PS-OBJECT: PSBaseMap2 begin\ngsave\n");
  clipToMapOutline(ps, out.model.map, w);
  // These sets do not depend on windowShowsBaseLayers, unlike sets 0 and 1.
  writeLayerSets(ps, out, n, 2, kMapLayerSetCount - 1, colourRamp);
  ps->write("\ngrestore\n%%PS-OBJECT: PSBaseMap2 end\n\n");
  ps->forgetState();
}

void writePSClippedOverlays(PostScriptStream* ps, const WindowOutput& out, int n, int colourRamp) {
  if (!ps) return;
  const MapSettings& m = out.model.map;
  const int frameColour = n > 0 ? out.model.window(out.viewMode, n).axisColor : m.axisColor;
  const int grid = n > 0 ? out.model.window(out.viewMode, n).gridOn : m.gridOn;
  // Projection 0 has its labels whether or not the grid is on; other projections show them only
  // with the grid.
  const int labels = m.projection == 0 ? 1 : grid;
  // This size holds only when no frame is drawn, giving a stamp of 6.5. With a frame and a default
  // font size of 12, the frame text is 10.08 and the stamp 7.8.
  float stampSize = kStampSize;
  const WindowParams w = placedOnPage(out, n);
  ps->write("gsave  %saving unclipped status\n");
  clipToMapOutline(ps, m, w);
  writeCoastline(ps, out, w, colourRamp);
  // Only the coastline is clipped; the frame, the objects and the stamp may reach beyond the map
  // outline.
  ps->write("\ngrestore %% clipping switched off\n\n");
  ps->forgetState();
  if (frameColour > -1) {
    stampSize = static_cast<float>(DfltFontSize(w.xLength, w.yLength));
    DrawMapFrame(nullptr, ps, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                 w.yMax, w.yLength, w.yOffset, stampSize * 0.84f, frameColour, grid, labels);
  }
  writeWindowObjects(ps, out, n, 1);
  // An object placed in page centimetres leaves its user system behind;
  // the stamp stands by the window's.
  ps->write(bromlet::psMapWindowSystem({w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin, w.yMax, w.yLength, w.yOffset}));
  writePSStamp(nullptr, ps, out.applicationName.c_str(), stampSize * 0.65f, frameColour);
}

}  // namespace qel
