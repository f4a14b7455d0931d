/*
 * Puts the map's layers, colour bar, station dots, labels and section outline on a painter, into a
 * PostScript stream, or on both. Positions in degrees go through bromlet::Project, so the
 * projection has to be set up beforehand; the canvas then takes projected units through VX and VY,
 * while PostScript gets the window moved by psOriginX and psOriginY. Colour, fill, line width and
 * text origin are shared state in mCGS, which several functions save and put back. layerSetsKey
 * states in text what writePSOverlays draws, and the two have to change together.
 */
#include "qelmp/views/map/map_decorations.h"

#include <QColor>
#include <QDir>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "bromlet/colour_table.h"
#include "bromlet/drawing_state.h"
#include "bromlet/postscript.h"
#include "bromlet/projection.h"
#include "bromlet/strings.h"
#include "platform/cnumeric.h"
#include "platform/latin1.h"
#include "platform/qt_paths.h"
#include "qelmp/collection/longitude_domain.h"
#include "qelmp/collection/picked_stations.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/collection/station_header_scan.h"
#include "qelmp/collection/station_lists.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/draw/symbols.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/map/map_colour_bar_place.h"
#include "qelmp/views/map/map_base_cache.h"
#include "qelmp/views/map/map_layer_sets.h"
#include "qelmp/views/model/map_layer.h"
#include "qelmp/views/model/map_settings.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/views/geometry/window_geometry.h"
#include "qelmp/views/model/view_settings.h"
#include "qelmp/views/windows/profile_style.h"

namespace qel {
namespace {

using platform::cformat;

constexpr int kSectionColour = 12;
constexpr int kOutlinePoints = 1500;  // pixel positions the canvas path keeps

// PixelLineWidth also hands back a second width through its pointer, which is not used here.
int pixelWidth(int index) {
  float page = 0.0f;
  return bromlet::PixelLineWidth(index, &page);
}

// A layer file filled or outlined on the canvas and in PostScript (whose
// placement is moved to the page origin). DrawWorld projects the points of
// the canvas pass in place, so each output gets a pass of its own.
void drawLayer(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, const std::string& path,
               WindowParams w, int fill, int outline) {
  const MapSettings& m = context.model.map;
  if (p)
    DrawWorld(p, nullptr, path.c_str(), m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset,
              w.yMin, w.yMax, w.yLength, w.yOffset, fill, outline);
  if (ps)
    DrawWorld(nullptr, ps, path.c_str(), m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength,
              w.xOffset + context.psOriginX, w.yMin, w.yMax, w.yLength, w.yOffset + context.psOriginY, fill, outline);
}

// The colour, style and width are set even when drawn is false; then just the polygons are left
// out.
void outlineLayer(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, const MapLayer& layer, int line,
                  const std::string& path, const WindowParams& w, bool drawn) {
  if (p) {
    SetColor(line);
    SetLineStyle(layer.lineStyle);
    mCGS.lineWidth = pixelWidth(layer.lineWidth);
  }
  if (ps) {
    PSSetColor(ps, line);
    ps->write(cformat("%s\n%s\n", psLineStyleName(layer.lineStyle), psLineWidthName(layer.lineWidth)));
  }
  if (drawn) drawLayer(p, ps, context, path, w, 0, 1);
}

// Position on the station grid of the projected map bounds.
int stationGridX(const MapSettings& m, float x) {
  // projXMin gives 0, projXMax gives kStationGrid and a point midway half of it. The fraction is
  // cut off, not rounded, and the two bounds must differ.
  return static_cast<int>((x - m.projXMin) * kStationGrid / (m.projXMax - m.projXMin));
}
int stationGridY(const MapSettings& m, float y) {
  return static_cast<int>((y - m.projYMin) * kStationGrid / (m.projYMax - m.projYMin));
}

// The map's own user system, written after the station grid.
std::string mapUserSystem(const MapDrawContext& context) {
  const MapSettings& m = context.model.map;
  return cformat("%g %g %g %g %g %g %g %g SetupUsrSys\n", m.projXMin, m.projXMax, m.xLengthCm,
                 m.xOffsetCm + context.psOriginX, m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm + context.psOriginY);
}

}  // namespace

std::string MapDrawContext::layerFilePath(const std::string& folder, const std::string& name) const {
  // The name is appended with nothing between, so the folder path has to bring its own separator.
  // An empty name yields the folder itself, which findBathymetryFile relies on.
  return layerFolderPath(coastDataDir, model.map.coastlineSet, folder.c_str()) + name;
}

// Whitens what lies between the map's curved outline and its rectangular frame. The outline
// becomes the painter's clip, is read back as a region and taken out of the frame's rectangle, and
// the remainder is filled. Nothing is done for the default projection.
void fillWindowBackground(QPainter* p, float lonMin, float lonMax, float latMin, float latMax, float xMin, float xMax,
                          float xLength, float xOffset, float yMin, float yMax, float yLength, float yOffset) {
  if (!p || bromlet::proj.type == bromlet::kProjDefault) return;
  const int w = pixelWidth(3);
  // A QRect's corners both belong to it, hence the -1. With pix0 = 100, pix1 = 500 and w = 3 it
  // runs from 97 to 502, which is 406 pixels, or 400 and 3 on each side.
  const QRect margin(QPoint(VX.pix0 - w, VY.pix1 - w), QPoint(VX.pix1 + w - 1, VY.pix0 + w - 1));
  ClipMapWindow(p, nullptr, lonMin, lonMax, latMin, latMax, xMin, xMax, xLength, xOffset, yMin, yMax, yLength,
                yOffset, 0);
  // xored gives the rectangle less the map because the map's clip lies within the rectangle; parts
  // of a clip reaching beyond it would be filled too.
  const QRegion outside = QRegion(margin).xored(p->clipRegion());
  p->setClipRegion(outside);
  p->fillRect(margin, QColor(255, 255, 255));
  ClipVWP(p, 0);
}

// Goes through the layers in list order, each filled and then outlined, so a later layer covers
// the earlier ones. With drawn false the colours and line settings are still set for each layer
// but no layer file is drawn.
void writePSOverlays(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, int window, int set,
                     int colourRamp, bool drawn) {
  const MapSettings& m = context.model.map;
  const WindowParams w = getWindowParams(context.model, context.viewMode, window, false);
  const int n = m.layerCount[set];
  const bool topography = m.layerCount[kLayerKindTopography] != 0;
  for (int i = 0; i < n; ++i) {
    // Asked before each layer, so a stop takes effect between two layers and leaves those already
    // drawn in place.
    if (drawn && context.aborted && context.aborted()) return;
    const MapLayer& layer = context.model.layerSets.layers[set][i];
    const std::string path = context.layerFilePath(mapLayerSetFolders[set], layer.fileName);
    const int line = autoLayerLineColor(layer.lineColor, i, n, set, colourRamp);
    const int fill = autoLayerFillColor(layer.fillColor, i, n, set, colourRamp, m);
    if (fill >= 0) {
      if (p) {
        SetColor(fill);
        mCGS.lineWidth = 0;
      }
      PSSetColor(ps, fill);
      if (drawn) drawLayer(p, ps, context, path, w, 1, 0);
    }
    // The first coastline is the map's decoration, outlined once over the
    // stations and every layer set; outlined here too, its smoothed edge
    // would be laid twice and come out darker. With land topography the
    // other coastlines are not outlined either.
    const bool coastline = set == kLayerKindCoastlines && (i == 0 || topography);
    if (line >= 0 && !coastline) outlineLayer(p, ps, context, layer, line, path, w, drawn);
  }
}

// Builds one line of text per layer from its file stamp and the colours and line it would be drawn
// with. Colours go in as red, green and blue rather than as palette indices, so a palette that
// changes a colour under the same index gives another key.
std::string layerSetsKey(const MapDrawContext& context, int firstSet, int lastSet, int colourRamp) {
  const MapSettings& m = context.model.map;
  const bool topography = m.layerCount[kLayerKindTopography] != 0;
  const auto rgb = [](int colour) {
    // No colour, or an index outside the table, is written as "-" and never used to read Vcolor.
    if (colour < 0 || colour >= bromlet::kColorTableSize) return std::string("-");
    return cformat("%d,%d,%d", Vcolor[colour][0], Vcolor[colour][1], Vcolor[colour][2]);
  };
  std::string key;
  for (int set = firstSet; set <= lastSet; ++set) {
    const int n = m.layerCount[set];
    for (int i = 0; i < n; ++i) {
      const MapLayer& layer = context.model.layerSets.layers[set][i];
      const int line = autoLayerLineColor(layer.lineColor, i, n, set, colourRamp);
      const int fill = autoLayerFillColor(layer.fillColor, i, n, set, colourRamp, m);
      // The same condition as in writePSOverlays. If the two differed, a kept picture could be put
      // back for a drawing with other outlines.
      const bool outlined = line >= 0 && !(set == kLayerKindCoastlines && (i == 0 || topography));
      key += cformat("%d:%s fill %s", set, fileStamp(context.layerFilePath(mapLayerSetFolders[set], layer.fileName)).c_str(),
                     rgb(fill).c_str());
      // The width in pixels is what decides the picture, so two width indices that come to the
      // same pixels share a key. A line that is not drawn stays out of the key altogether.
      if (outlined) key += cformat(" line %s %d %d", rgb(line).c_str(), layer.lineStyle, pixelWidth(layer.lineWidth));
      key += '\n';
    }
  }
  return key;
}

// Picks the file whose leading number is nearest to depth without exceeding it. With 200.cdt,
// 1000.cdt and 3000.cdt and a depth of 1500, the differences are 1300 and 500 and 3000 is passed
// over, so 1000.cdt is taken. A depth less than every number finds nothing and leaves name as it
// was.
bool findBathymetryFile(const MapDrawContext& context, float depth, std::string& name) {
  const QDir folder(platform::pathToQString(context.layerFilePath(mapLayerSetFolders[kLayerKindBathymetry], "")));
  const QStringList files =
      folder.entryList(QStringList{"*.cdt"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  float best = 1.0e10f;
  bool found = false;
  for (const QString& file : files) {
    const std::string text = platform::pathFromQString(file);
    float v = 0.0f;
    // The comparisons are negated so that a NaN, which compares false with anything, is passed
    // over. Of two files with the same number the first in name order stays, as the difference
    // must be smaller to replace it.
    if (platform::csscanf(text.c_str(), "%f", &v) != 1 || !(v <= depth) || !(depth - v < best)) continue;
    best = depth - v;
    name = text;
    found = true;
  }
  return found;
}

void writePSBathyOverlay(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, int window, float depth) {
  // These three values draw nothing on either output.
  if (depth == 0.0f || depth == -9999.0f || depth == 9999.0f) return;
  std::string file;
  if (!findBathymetryFile(context, depth, file)) return;
  const std::string path = context.layerFilePath(mapLayerSetFolders[kLayerKindBathymetry], file);
  const MapSettings& m = context.model.map;
  const WindowParams w = getWindowParams(context.model, context.viewMode, window, false);
  constexpr int kBathyColour = 7;
  if (p) {
    // SetColor changes shared state, so the colour found here is put back after the layer is
    // drawn.
    const int colour = mCGS.colorIndex[0];
    SetColor(kBathyColour);
    ClipMapWindow(p, nullptr, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset, w.yMin,
                  w.yMax, w.yLength, w.yOffset, 0);
    drawLayer(p, nullptr, context, path, w, 1, 0);
    SetColor(colour);
    ClipVWP(p, 0);
  }
  if (ps) {
    // The clip set below stays in force until grestore, so it must stand between gsave and
    // grestore or it would cut off what is written later.
    ps->write("\n%%PS-OBJECT: BathyOverlay begin\ngsave\n");
    PSSetColor(ps, kBathyColour);
    ClipMapWindow(nullptr, ps, m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength,
                  w.xOffset + context.psOriginX, w.yMin, w.yMax, w.yLength, w.yOffset + context.psOriginY, 0);
    drawLayer(nullptr, ps, context, path, w, 1, 0);
    ps->write("grestore\n%%PS-OBJECT: BathyOverlay end\n\n");
    ps->forgetState();
  }
}

namespace {

// The label of a colour-bar box: "<n> m" when the layer file's name without
// its extension reads as an integer, else none.
std::string colourBarLabel(const char* name) {
  char text[128] = {};
  std::snprintf(text, sizeof text, "%s", name);
  bromlet::rmext(text);
  int depth = 0;
  // A leading integer is enough: "1000.cdt" loses its extension and becomes "1000 m", and the "0m"
  // that writePSMapColorBar passes becomes "0 m".
  if (platform::csscanf(text, "%d", &depth) != 1) return {};
  char label[64] = {};
  std::snprintf(label, sizeof label, "%d m", depth);
  bromlet::Tstrip(label);
  return label;
}

}  // namespace

void writePSColorBarEntry(QPainter* p, PostScriptStream* ps, const char* name, float x1, float x2, float y1, float y2,
                          float fontSize, int colour) {
  // The gap follows the direction from x1 to x2. Boxes from 10 to 12 put the label at 12.15; boxes
  // from 9 to 7, as on a bar inside the map, put it at 6.85, on their left.
  const float labelX = x2 + 0.075f * (x2 - x1);
  const std::string label = colourBarLabel(name);
  if (p) {
    SetColor(colour);
    p->save();
    p->setBrush(currentColor);
    p->setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // x2 is the smaller one when the bar stands inside the map, so the left edge has to be looked
    // for.
    const int left = std::min(VX.pixel(x1), VX.pixel(x2)), top = VY.pixel(y2);
    // The added pixel takes the lower border one pixel past y1, over the top edge of the box
    // beneath, so that no gap shows between them.
    p->drawRect(left, top, std::max(VX.pixel(x1), VX.pixel(x2)) - left, VY.pixel(y1) + 1 - top);
    p->restore();
    if (!label.empty()) {
      SetColor(0);
      DrawString(p, nullptr, label.c_str(), labelX, y1, 0.0f, fontSize);
    }
  }
  if (ps) {
    PSSetColor(ps, colour);
    ps->write(cformat("np %g %g M %g %g L\n", x1, y1, x2, y1));
    ps->write(cformat("%g %g L %g %g L %g %g L\n", x2, y2, x1, y2, x1, y1));
    ps->write("Fill 0 setgray stroke\n\n");
    // The setgray above changed the colour in plain text, so the colour the stream remembers no
    // longer holds.
    ps->forgetColour();
    // The label is a number followed by "m", so it needs no escaping inside the parentheses.
    if (!label.empty()) ps->write(cformat("(%s) %g %g showstring\n", label.c_str(), labelX, y1));
  }
}

namespace {

// The station map's colour bar: one box a layer, in a font of size points,
// where placeMapColourBar puts it.
struct MapColourBarLayout {
  int boxes = 0;
  float size = 0;
  // Used to measure the room the labels take; the text drawn is made anew by writePSColorBarEntry.
  std::vector<std::string> labels;
  MapColourBarPlace place;
};
MapColourBarLayout mapColourBarLayout(const MapDrawContext& context) {
  const MapSettings& m = context.model.map;
  const MapLayerSets& sets = context.model.layerSets;
  const int topography = m.layerCount[kLayerKindTopography];
  MapColourBarLayout bar;
  // Topography brings one box more, for 0 m between depths and heights: 6 depth layers and 4
  // height layers make 11 boxes.
  bar.boxes = m.layerCount[kLayerKindBathymetry] + topography + (topography != 0 ? 1 : 0);
  if (bar.boxes == 0) return bar;
  bar.size = std::max(0.75f * mCGS.dfltFontSize, 7.0f);
  // This comes after the lower limit of 7 and may go below it: a default size of 12 gives 9, and
  // 6.75 with more than 16 boxes.
  if (bar.boxes > 16) bar.size *= 0.75f;
  bar.labels = {"0 m"};
  for (const int set : {kLayerKindBathymetry, kLayerKindTopography})
    for (int i = 0; i < m.layerCount[set]; ++i) bar.labels.push_back(colourBarLabel(sets.layers[set][i].fileName));
  bar.place = placeMapColourBar(context.model, context.viewMode, bar.labels, bar.size);
  return bar;
}

}  // namespace

// Gives the canvas pixels the bar takes from the map, over the full height of the viewport. The
// result is empty when the bar is switched off, has no boxes or stands right of the map.
QRect mapColourBarOverMap(const MapDrawContext& context) {
  if (!context.model.map.drawColorBar) return {};
  const MapColourBarLayout bar = mapColourBarLayout(context);
  const float x1 = bar.place.x1, x2 = bar.place.x2;
  if (bar.boxes == 0 || !(x2 < x1)) return {};
  double widest = 0;
  for (const std::string& label : bar.labels)
    widest = std::max(widest, layoutTextExtent(label.c_str(), bar.size).width);
  // The labels stand left of the boxes, 0.075 box widths off, on white boxes.
  const int labelsLeft = VX.pixel(x2 + 0.075f * (x2 - x1)) - static_cast<int>(std::ceil(1.15 * widest)) - 3;
  return QRect(QPoint(labelsLeft, std::min(VY.pix0, VY.pix1)), QPoint(VX.pixel(x1), std::max(VY.pix0, VY.pix1)));
}

// Stacks the boxes from the bottom of the map to its top: the depth layers in list order, the 0 m
// box, then the height layers. The order and number have to agree with the count in
// mapColourBarLayout, or the stack would not end at projYMax.
void writePSMapColorBar(QPainter* p, PostScriptStream* ps, const MapDrawContext& context) {
  const MapSettings& m = context.model.map;
  const MapLayerSets& sets = context.model.layerSets;
  const int bathymetry = m.layerCount[kLayerKindBathymetry];
  const int topography = m.layerCount[kLayerKindTopography];
  const MapColourBarLayout bar = mapColourBarLayout(context);
  // Returning here also keeps the next line from dividing by zero.
  if (bar.boxes == 0) return;
  const float dy = (m.projYMax - m.projYMin) / static_cast<float>(bar.boxes);
  const float size = bar.size;
  const MapColourBarPlace& place = bar.place;
  const float x1 = place.x1, x2 = place.x2;
  mCGS.frameText = 0;
  const int lorg = mCGS.lorg;
  const int fill = mCGS.doFill;
  // Over the map the labels stand on a white box, clear of its drawing.
  const bool overMap = place.x2 < place.x1;
  if (p) {
    LoadPaletteFile(context.palettePath.c_str());
    SetLorgVal(p, place.lorg);
    SetDoFill(p, overMap ? 1 : 0);
    ClipVWP(p, 0);
  }
  if (ps) {
    // cformat halves percent signs, so four are needed for the two that begin the comment; text
    // passed to write directly has just the two.
    ps->write(cformat("\n%%%%PS-OBJECT: MapColorBar begin\ngsave\n/fill? %s def /stroke? false def /lorg %d def "
                      "%s %g SetMyFont\n\n",
                      overMap ? "true" : "false", place.lorg, "very_thin_line", size));
  }
  float y = m.projYMin;
  const auto entries = [&](int set, int n) {
    for (int i = 0; i < n; ++i) {
      const MapLayer& layer = sets.layers[set][i];
      int colour = autoLayerFillColor(layer.fillColor, i, n, set, 1, m);
      // A layer without a fill is shown in its line colour.
      if (colour < 0) colour = autoLayerLineColor(layer.lineColor, i, n, set, 1);
      writePSColorBarEntry(p, ps, layer.fileName, x1, x2, y, y + dy, size, colour);
      y += dy;
    }
  };
  entries(kLayerKindBathymetry, bathymetry);
  if (topography != 0) {
    // 161 is the land colour autoLayerFillColor chooses when there is topography.
    writePSColorBarEntry(p, ps, "0m", x1, x2, y, y + dy, size, 161);
    y += dy;
    entries(kLayerKindTopography, topography);
  }
  if (p) {
    SetLorgVal(p, lorg);
    SetDoFill(p, fill);
    ClipVWP(p, 1);
  }
  if (ps) {
    ps->write("grestore\n%%PS-OBJECT: MapColorBar end\n\n");
    ps->forgetState();
  }
}

// Mode 0 writes nothing, mode 2 the cruise and station, other modes the station alone. The canvas
// part expects the map's projected units to be set up and the PostScript part the station grid, so
// a call with ps has to come before mapUserSystem is written.
void writePSStationLabel(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, const RStation& station,
                         int mode, float size, int lorg) {
  if (mode == 0) return;
  const MapSettings& m = context.model.map;
  // An offset of 0.075 cm per unit of dot size, turned into degrees: a map 360 degrees and 18 cm
  // wide with dot size 2 gives 360 * 2 * 0.075 / 18 = 3 degrees, which is 0.15 cm.
  const float dx = (m.lonMax - m.lonMin) * m.dotSize * 0.075f / m.xLengthCm;
  const float dy = (m.latMax - m.latMin) * m.dotSize * 0.025f / m.yLengthCm;
  float x = intoLongitudeDomain(station.header.lon, m.lonMin, m.lonMax), y = station.header.lat;
  // The label moves away from the dot on the side its origin names: with lorg 8, left middle, the
  // text begins a little to the right of the dot.
  if (lorg == 5 || lorg == 6 || lorg == 8) x += dx;
  if (lorg == 3 || lorg == 4 || lorg == 7) x -= dx;
  if (lorg == 2 || lorg == 4 || lorg == 6) y += dy;
  if (lorg == 1 || lorg == 3 || lorg == 5) y -= dy;
  // Comes after the shifts because they are in degrees; projected first, x and y would be in other
  // units.
  bromlet::Project(&x, &y);
  char cruise[32], label[32], text[80];
  std::snprintf(cruise, sizeof cruise, "%s", station.header.cruise);
  std::snprintf(label, sizeof label, "%s", station.header.station);
  bromlet::Tstrip(cruise);
  bromlet::Tstrip(label);
  if (mode == 2)
    std::snprintf(text, sizeof text, "%s %s", cruise, label);
  else
    std::snprintf(text, sizeof text, "%s", label);
  if (p) {
    const int fill = mCGS.doFill;
    const int savedLorg = mCGS.lorg;
    SetDoFill(p, 0);
    SetLorgVal(p, lorg);
    DrawString(p, nullptr, text, x, y, 0.0f, size);
    SetDoFill(p, fill);
    SetLorgVal(p, savedLorg);
  }
  if (ps) {
    // Leaves four characters for each one of text, the length of an octal escape in a PostScript
    // string.
    char psText[4 * sizeof text];
    std::snprintf(psText, sizeof psText, "%s", text);
    bromlet::MkePSString(psText, sizeof psText);
    ps->write(cformat("%d SetMyFont /fill? false def /lorg %d def\n", static_cast<int>(size), lorg));
    ps->write(cformat("(%s) %d %d showstring\n", psText, stationGridX(m, x), stationGridY(m, y)));
    ps->forgetState();
  }
}

// Draws in two rounds, first the dots of the valid stations when drawAll is set, then the picked
// stations in the manner of the view mode. station serves as working space: its header is
// overwritten for each pick and is what the label is then made from.
void writePSStationPositions(QPainter* p, PostScriptStream* ps, const MapDrawContext& context, RCollection& c,
                             PickedStations& picked, RStation& station, int drawAll) {
  const MapSettings& m = context.model.map;
  const float dot = m.dotSize * 0.1f;
  const int mode = context.viewMode;
  ProfileStyle style;
  if (p) {
    mCGS.clipToViewport = 0;
    UsrSys(p, m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm);
    mCGS.clipToViewport = 1;
    SetDoFill(p, 1);
    SetColor(m.dotColor);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: StationPositions begin\n");
    // Defines D once with the dot's size, so each dot in the document takes just its two grid
    // numbers and a letter.
    ps->write(cformat("/D { %5.3f dotr } bind def\n", m.dotSize * 1.3f));
    PSSetColor(ps, m.dotColor);
    // From here to mapUserSystem, PostScript positions are whole numbers on the station grid
    // instead of projected units.
    ps->write(cformat("0 %d %g %g 0 %d %g %g SetupUsrSys\n\n", kStationGrid, m.xLengthCm,
                      m.xOffsetCm + context.psOriginX, kStationGrid, m.yLengthCm, m.yOffsetCm + context.psOriginY));
    ps->write(cformat("/fill? true def /stroke? false def %s\n", "very_thin_line"));
    ps->forgetState();
  }
  StationHeaderScan headers(c);
  const auto positionOf = [&](int stationNumber, float& x, float& y) {
    if (headers.read(stationNumber, station.header, nullptr) != 0) return false;
    // The shifted longitude is stored in the header as well, so the label starts from the same
    // position as the dot.
    station.header.lon = intoLongitudeDomain(station.header.lon, m.lonMin, m.lonMax);
    x = station.header.lon;
    y = station.header.lat;
    bromlet::Project(&x, &y);
    return true;
  };
  // The dots go to the document in chunks of many: a formatted write per
  // station would cost a map of many stations most of its writing.
  constexpr size_t kDotsChunk = 1 << 16;
  std::string dotsText;
  const auto gridDot = [&](float x, float y) {
    if (!ps) return;
    // Any float's shortest form fits in 40 characters; the checks keep the
    // separator inside the buffer whatever to_chars says.
    char line[40];
    const std::to_chars_result gx = std::to_chars(line, line + sizeof line - 1, stationGridX(m, x));
    if (gx.ec != std::errc()) return;
    *gx.ptr = ' ';
    const std::to_chars_result gy = std::to_chars(gx.ptr + 1, line + sizeof line, stationGridY(m, y));
    if (gy.ec != std::errc()) return;
    dotsText.append(line, gy.ptr).append(" D\n");
    if (dotsText.size() < kDotsChunk) return;
    ps->write(dotsText);
    dotsText.clear();
  };
  const bool dots = m.dotSize > 0.0f;
  float x = 0.0f, y = 0.0f;
  // Every view mode's map shows the stations that pass the selection, as
  // the screen's does. The valid-station list holds each position as the
  // map pass shifted it, which spares a header read per station.
  if (drawAll && dots) {
    c.forEachValidStation([&](const StationListEntry& entry) {
      x = entry.lon;
      y = entry.lat;
      bromlet::Project(&x, &y);
      if (p) DrawDots(p, &x, &y, 1, dot);
      gridDot(x, y);
    });
    if (ps) ps->write(dotsText);
  }
  // Picks are numbered from 1. Modes 1 and 3 mark none of them, and a dot size of 0 leaves out
  // symbols and labels as well as dots.
  for (int k = 1; mode != 1 && mode != 3 && dots && k <= picked.count(); ++k) {
    SelListEntry entry;
    // An unreadable pick is skipped before style.next(), so it uses up no style.
    if (!picked.read(k, entry) || !positionOf(entry.station, x, y)) continue;
    // Besides returning the colour, this sets the symbol and fill that mode 0 reads from style.
    const int colour = style.next();
    const int lorg = static_cast<int>(entry.position);
    const float labelSize = static_cast<float>(m.annotationFontSize);
    const int ix = stationGridX(m, x), iy = stationGridY(m, y);
    if (mode == -1) {
      if (p) {
        SetColor(0);
        SetDoFill(p, 0);
        writePSStationLabel(p, nullptr, context, station, m.annotationMode, labelSize, lorg);
        // Twice the size of an ordinary dot and unfilled, so it forms a ring around it: dot size 3
        // gives 0.3 for the dot and 0.6 for the ring.
        DrawDots(p, &x, &y, 1, m.dotSize * 0.2f);
      }
      if (ps) {
        PSSetColor(ps, 0);
        writePSStationLabel(nullptr, ps, context, station, m.annotationMode, labelSize, lorg);
        ps->write(cformat("/fill? false def %d %d %g dotr\n", ix, iy, 2.0f * m.dotSize));
      }
    } else if (mode == 0) {
      const float symbolSize = context.model.windows[0].symbolSize;
      if (p) {
        SetColor(colour);
        SetDoFill(p, style.filled);
        mCGS.lineWidth = pixelWidth(2);
        DrawCurve(p, nullptr, &x, &y, 1, -1.0e10f, style.symbol, symbolSize, 0);
        mCGS.lineWidth = pixelWidth(0);
        writePSStationLabel(p, nullptr, context, station, m.annotationMode, labelSize, lorg);
      }
      if (ps) {
        PSSetColor(ps, colour);
        ps->write(style.filled ? "/fill? true def\n" : "/fill? false def\n");
        ps->write("medium_line\n");
        // The PostScript symbol is placed in grid units, unlike the canvas one above, because the
        // station grid is still in force.
        const float gx = static_cast<float>(ix), gy = static_cast<float>(iy);
        DrawCurve(nullptr, ps, &gx, &gy, 1, -1.0e10f, style.symbol, symbolSize, 0);
        ps->write("very_thin_line\n");
        ps->forgetState();
        writePSStationLabel(nullptr, ps, context, station, m.annotationMode, labelSize, lorg);
      }
    } else if (mode == 2 && drawAll) {
      if (p) DrawDots(p, &x, &y, 1, dot);
      gridDot(x, y);
    }
  }
  if (ps) {
    // Has to precede the section outline, whose coordinates are written in projected units.
    ps->write(mapUserSystem(context));
    ps->write("\n%%PS-OBJECT: StationPositions end\n");
  }
  if (mode == 2) writePSSectionOutline(p, ps, context.model, context.sectionReady);
}

// Collects the outline as one ring, along the left side of the section from start to end and back
// along the right side, then draws the ring's pieces that lie on the map and a star at the
// section's first point. Needs at least two section points for a ring; a single one still gets its
// star.
void writePSSectionOutline(QPainter* p, PostScriptStream* ps, const ViewModel& model, bool sectionReady) {
  if (!sectionReady) return;
  const SectionDefinition& s = model.section;
  struct RingPoint {
    float x, y;
    bool visible;
  };
  std::vector<RingPoint> ring;
  const auto addSide = [&](float lon0, float lat0, float lon1, float lat1, bool forward) {
    // A side with either end outside the global domain is left out whole.
    if (!bromlet::IsInsideGlobalMapDomain(lon0, lat0) || !bromlet::IsInsideGlobalMapDomain(lon1, lat1)) return;
    const float dLon = lon1 - lon0, dLat = lat1 - lat0;
    // Long sides get points in between so that they bend with the projection. A side of 10 by 3
    // degrees gives max(5, 1) + 2 = 7 points; one of 200 degrees would give 102 and is held to 50.
    // There are at least 2, so m - 1 below is never zero.
    const int m = std::min(std::max(std::abs(static_cast<int>(0.5f * dLon)), std::abs(static_cast<int>(0.5f * dLat))) + 2, 50);
    for (int step = 0; step < m; ++step) {
      // On the way back the points run from the side's end to its start, which keeps neighbours in
      // the ring next to each other on the map.
      const int j = forward ? step : m - 1 - step;
      float lon = lon0 + static_cast<float>(j) / static_cast<float>(m - 1) * dLon;
      float lat = lat0 + static_cast<float>(j) / static_cast<float>(m - 1) * dLat;
      // Tested while lon and lat are still degrees, as Project overwrites them.
      const bool visible = bromlet::IsInsideMapDomain(lon, lat) != 0;
      bromlet::Project(&lon, &lat);
      ring.push_back({lon, lat, visible});
    }
  };
  const int n = std::min(s.pointCount, kSectionPoints);
  for (int k = 1; k < n; ++k)
    addSide(s.points[k - 1].leftLon, s.points[k - 1].leftLat, s.points[k].leftLon, s.points[k].leftLat, true);
  for (int k = n - 1; k >= 1; --k)
    addSide(s.points[k - 1].rightLon, s.points[k - 1].rightLat, s.points[k].rightLon, s.points[k].rightLat, false);
  // Repeating the first point closes the ring across the section's start.
  if (!ring.empty()) ring.push_back(ring.front());
  const bool startShown = n > 0 && bromlet::IsInsideMapDomain(s.points[0].lon, s.points[0].lat);
  float startX = n > 0 ? s.points[0].lon : 0.0f, startY = n > 0 ? s.points[0].lat : 0.0f;
  bromlet::Project(&startX, &startY);
  // A piece needs both its ends on the map. The first point has no piece leading to it, hence i >
  // 0.
  const auto drawn = [&](size_t i) { return i > 0 && ring[i].visible && ring[i - 1].visible; };

  const int savedColour = mCGS.colorIndex[0];
  if (p) {
    SetColor(kSectionColour);
    p->save();
    p->setPen(QPen(currentColor, 1, Qt::SolidLine));
    // The canvas draws from at most the first 1500 ring points, PostScript from the whole ring.
    const size_t shown = std::min<size_t>(ring.size(), kOutlinePoints);
    for (size_t i = 1; i < shown; ++i)
      if (drawn(i))
        p->drawLine(VX.pixel(ring[i - 1].x), VY.pixel(ring[i - 1].y), VX.pixel(ring[i].x), VY.pixel(ring[i].y));
    p->restore();
    if (startShown) DrawStars(p, &startX, &startY, 1, 0.2f);
  }
  if (ps) {
    ps->write("\n%%PS-OBJECT: QEL_SectionOutline begin\n");
    PSSetColor(ps, kSectionColour);
    ps->write("very_thin_line np\n");
    // Where no piece is drawn the pen is moved instead: five points of which just the third is off
    // the map give M, L, M, M, L.
    for (size_t i = 0; i < ring.size(); ++i)
      ps->write(cformat(drawn(i) ? "%g %g L\n" : "%g %g M\n", ring[i].x, ring[i].y));
    ps->write("stroke\n");
    if (startShown) ps->write(cformat("%g %g medstar\n", startX, startY));
    ps->write("%%PS-OBJECT: QEL_SectionOutline end\n\n");
    ps->forgetState();
  }
  if (p) SetColor(savedColour);
  PSSetColor(ps, savedColour);
}

}  // namespace qel
