#include "qelmp/views/map/map_decorations.h"

#include <QPainter>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bromlet/projection.h"
#include "bromlet/strings.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/collection/rstation.h"
#include "qelmp/draw/curves.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/draw/map_drawing.h"
#include "qelmp/draw/map_frame.h"
#include "qelmp/draw/postscript.h"
#include "qelmp/draw/symbols.h"
#include "qelmp/draw/text.h"
#include "qelmp/views/map/layer_colours.h"
#include "qelmp/views/view_model.h"
#include "qelmp/views/window_geometry.h"
#include "qelmp/views/windows/profile_style.h"

namespace qel {
namespace {

constexpr int kSectionColour = 12;
constexpr int kOutlinePoints = 1500;  // pixel positions the canvas path keeps

int pixelWidth(int index) {
  float page = 0.0f;
  return bromlet::PixelLineWidth(index, &page);
}

// Longitude shifted into a map domain that starts west of 0.
float shiftedLongitude(const MapSettings& m, float lon) { return m.lonMin < 0.0f && lon > m.lonMax ? lon - 360.0f : lon; }

void drawLayer(QPainter* p, const MapDrawContext& context, const std::string& path, const WindowParams& w, int fill,
               int outline) {
  const MapSettings& m = context.model.map;
  DrawWorld(p, nullptr, path.c_str(), m.lonMin, m.lonMax, m.latMin, m.latMax, w.xMin, w.xMax, w.xLength, w.xOffset,
            w.yMin, w.yMax, w.yLength, w.yOffset, fill, outline);
}

void outlineLayer(QPainter* p, const MapDrawContext& context, const MapLayer& layer, int line,
                  const std::string& path, const WindowParams& w) {
  SetColor(line);
  SetLineStyle(layer.lineStyle);
  mCGS.lineWidth = pixelWidth(layer.lineWidth);
  drawLayer(p, context, path, w, 0, 1);
}

}  // namespace

std::string MapDrawContext::layerFilePath(const std::string& folder, const std::string& name) const {
  std::string path = coastDataDir + model.map.coastlineSet;
  if (!folder.empty()) path += folder + "/";
  return path + name;
}

void fillWindowBackground(QPainter* p, float lonMin, float lonMax, float latMin, float latMax, float xMin, float xMax,
                          float xLength, float xOffset, float yMin, float yMax, float yLength, float yOffset) {
  if (!p || bromlet::proj.type == bromlet::kProjDefault) return;
  const int w = pixelWidth(3);
  const QRect margin(QPoint(VX.pix0 - w, VY.pix1 - w), QPoint(VX.pix1 + w - 1, VY.pix0 + w - 1));
  ClipMapWindow(p, nullptr, lonMin, lonMax, latMin, latMax, xMin, xMax, xLength, xOffset, yMin, yMax, yLength,
                yOffset, 0);
  const QRegion outside = QRegion(margin).xored(p->clipRegion());
  p->setClipRegion(outside);
  p->fillRect(margin, QColor(255, 255, 255));
  ClipVWP(p, 0);
}

void drawMapOverlays(QPainter* p, const MapDrawContext& context, int window, int set, int colourRamp) {
  const MapSettings& m = context.model.map;
  const WindowParams w = getWindowParams(context.model, context.viewMode, window, false);
  const int n = m.layerCount[set];
  const bool topography = m.layerCount[kLayerKindTopography] != 0;
  for (int i = 0; i < n; ++i) {
    if (context.abortFlag && *context.abortFlag) return;
    const MapLayer& layer = context.model.layerSets.layers[set][i];
    const std::string path = context.layerFilePath(mapLayerSetFolders[set], layer.fileName);
    const int line = autoLayerLineColor(layer.lineColor, i, n, set, colourRamp);
    const int fill = autoLayerFillColor(layer.fillColor, i, n, set, colourRamp, m);
    if (fill >= 0) {
      SetColor(fill);
      mCGS.lineWidth = 0;
      drawLayer(p, context, path, w, 1, 0);
    }
    // With land topography the coastline is outlined over it, after set 5.
    if (line >= 0 && !(set == kLayerKindCoastlines && topography)) outlineLayer(p, context, layer, line, path, w);
  }
  const int coastlines = m.layerCount[kLayerKindCoastlines];
  if (set == kLayerKindTopography && n != 0 && coastlines != 0) {
    const MapLayer& coast = context.model.layerSets.layers[kLayerKindCoastlines][0];
    const int line = autoLayerLineColor(coast.lineColor, 0, coastlines, kLayerKindCoastlines, colourRamp);
    if (line >= 0) outlineLayer(p, context, coast, line, context.layerFilePath("", coast.fileName), w);
  }
}

void drawColorBarEntry(QPainter* p, const char* name, float x1, float x2, float y1, float y2, float fontSize,
                       int colour) {
  if (!p) return;
  const float labelX = x2 + 0.075f * (x2 - x1);
  char text[128] = {};
  std::snprintf(text, sizeof text, "%s", name);
  bromlet::rmext(text);
  int depth = 0;
  const bool labelled = std::sscanf(text, "%d", &depth) == 1;
  SetColor(colour);
  p->save();
  p->setBrush(currentColor);
  p->setPen(QPen(Qt::black, 1, Qt::SolidLine));
  const int left = VX.pixel(x1), top = VY.pixel(y2);
  p->drawRect(left, top, VX.pixel(x2) - left, VY.pixel(y1) + 1 - top);
  p->restore();
  if (labelled) {
    char label[64];
    std::snprintf(label, sizeof label, "%d m", depth);
    SetColor(0);
    DrawString(p, nullptr, label, labelX, y1, 0.0f, fontSize);
  }
}

void drawMapColorBar(QPainter* p, const MapDrawContext& context) {
  const MapSettings& m = context.model.map;
  const MapLayerSets& sets = context.model.layerSets;
  const int bathymetry = m.layerCount[kLayerKindBathymetry];
  const int topography = m.layerCount[kLayerKindTopography];
  const int boxes = bathymetry + topography + (topography != 0 ? 1 : 0);
  if (boxes == 0 || !p) return;
  const float f = std::max(0.35f / m.xLengthCm, 0.03f);
  const float dx = f * (m.projXMax - m.projXMin);
  const float x1 = m.projXMax + dx, x2 = x1 + dx;
  const float dy = (m.projYMax - m.projYMin) / static_cast<float>(boxes);
  float size = std::max(0.75f * mCGS.dfltFontSize, 7.0f);
  if (boxes > 16) size *= 0.75f;
  mCGS.frameText = 0;
  const int lorg = mCGS.lorg;
  const int fill = mCGS.doFill;
  LoadPaletteFile(context.palettePath.c_str());
  SetLorgVal(p, 8);
  SetDoFill(p, 0);
  ClipVWP(p, 0);
  float y = m.projYMin;
  const auto entries = [&](int set, int n) {
    for (int i = 0; i < n; ++i) {
      const MapLayer& layer = sets.layers[set][i];
      int colour = autoLayerFillColor(layer.fillColor, i, n, set, 1, m);
      if (colour < 0) colour = autoLayerLineColor(layer.lineColor, i, n, set, 1);
      drawColorBarEntry(p, layer.fileName, x1, x2, y, y + dy, size, colour);
      y += dy;
    }
  };
  entries(kLayerKindBathymetry, bathymetry);
  if (topography != 0) {
    drawColorBarEntry(p, "0m", x1, x2, y, y + dy, size, 161);
    y += dy;
    entries(kLayerKindTopography, topography);
  }
  SetLorgVal(p, lorg);
  SetDoFill(p, fill);
  ClipVWP(p, 1);
}

void drawStationLabel(QPainter* p, const MapDrawContext& context, const RStation& station, int mode, float size,
                      int lorg) {
  if (mode == 0 || !p) return;
  const MapSettings& m = context.model.map;
  const float dx = (m.lonMax - m.lonMin) * m.dotSize * 0.075f / m.xLengthCm;
  const float dy = (m.latMax - m.latMin) * m.dotSize * 0.025f / m.yLengthCm;
  float x = shiftedLongitude(m, station.header.lon), y = station.header.lat;
  if (lorg == 5 || lorg == 6 || lorg == 8) x += dx;
  if (lorg == 3 || lorg == 4 || lorg == 7) x -= dx;
  if (lorg == 2 || lorg == 4 || lorg == 6) y += dy;
  if (lorg == 1 || lorg == 3 || lorg == 5) y -= dy;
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
  const int fill = mCGS.doFill;
  const int savedLorg = mCGS.lorg;
  SetDoFill(p, 0);
  SetLorgVal(p, lorg);
  DrawString(p, nullptr, text, x, y, 0.0f, size);
  SetDoFill(p, fill);
  SetLorgVal(p, savedLorg);
}

void drawStationPositions(QPainter* p, const MapDrawContext& context, RCollection& c, RStation& station,
                          int drawAll) {
  const MapSettings& m = context.model.map;
  const float dot = m.dotSize * 0.1f;
  const int mode = context.viewMode;
  ProfileStyle style;
  mCGS.clipToViewport = 0;
  UsrSys(p, m.projXMin, m.projXMax, m.xLengthCm, m.xOffsetCm, m.projYMin, m.projYMax, m.yLengthCm, m.yOffsetCm);
  mCGS.clipToViewport = 1;
  SetDoFill(p, 1);
  SetColor(m.dotColor);
  if (!(m.dotSize > 0.0f)) return;
  const auto positionOf = [&](int stationNumber, float& x, float& y) {
    if (c.readStationHeader(stationNumber, &station.header, nullptr) != 0) return false;
    station.header.lon = shiftedLongitude(m, station.header.lon);
    x = station.header.lon;
    y = station.header.lat;
    bromlet::Project(&x, &y);
    return true;
  };
  float x = 0.0f, y = 0.0f;
  if ((mode == -1 || mode == 1 || mode == 3) && drawAll) {
    for (int k = 1; k <= c.validCount; ++k) {
      StationListEntry entry;
      if (c.readValidStation(k, entry) && positionOf(entry.station, x, y)) DrawDots(p, &x, &y, 1, dot);
    }
  }
  if (mode == 1 || mode == 3) return;
  for (int k = 1; k <= c.pickedCount; ++k) {
    SelListEntry entry;
    if (!c.readPickedStation(k, entry) || !positionOf(entry.station, x, y)) continue;
    const int colour = style.next();
    const int lorg = static_cast<int>(entry.position);
    if (mode == -1) {
      SetColor(0);
      SetDoFill(p, 0);
      drawStationLabel(p, context, station, m.annotationMode, static_cast<float>(m.annotationFontSize), lorg);
      DrawDots(p, &x, &y, 1, m.dotSize * 0.2f);
    } else if (mode == 0) {
      SetColor(colour);
      SetDoFill(p, style.filled);
      mCGS.lineWidth = pixelWidth(2);
      DrawCurve(p, nullptr, &x, &y, 1, -1.0e10f, style.symbol, context.model.windows[0].symbolSize, 0);
      mCGS.lineWidth = pixelWidth(0);
      drawStationLabel(p, context, station, m.annotationMode, static_cast<float>(m.annotationFontSize), lorg);
    } else if (mode == 2 && drawAll) {
      DrawDots(p, &x, &y, 1, dot);
    }
  }
  if (mode == 2) drawSectionOutline(p, context.model, c);
}

void drawSectionOutline(QPainter* p, const ViewModel& model, const RCollection& c) {
  if (!c.hasSection || !p) return;
  const SectionDefinition& s = model.section;
  struct RingPoint {
    float x, y;
    bool visible;
  };
  std::vector<RingPoint> ring;
  const auto addSide = [&](float lon0, float lat0, float lon1, float lat1, bool forward) {
    if (!bromlet::IsInsideGlobalMapDomain(lon0, lat0) || !bromlet::IsInsideGlobalMapDomain(lon1, lat1)) return;
    const float dLon = lon1 - lon0, dLat = lat1 - lat0;
    const int m = std::min(std::max(std::abs(static_cast<int>(0.5f * dLon)), std::abs(static_cast<int>(0.5f * dLat))) + 2, 50);
    for (int step = 0; step < m; ++step) {
      const int j = forward ? step : m - 1 - step;
      float lon = lon0 + static_cast<float>(j) / static_cast<float>(m - 1) * dLon;
      float lat = lat0 + static_cast<float>(j) / static_cast<float>(m - 1) * dLat;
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
  if (!ring.empty()) ring.push_back(ring.front());

  const int savedColour = mCGS.colorIndex[0];
  SetColor(kSectionColour);
  p->save();
  p->setPen(QPen(currentColor, 1, Qt::SolidLine));
  const int shown = std::min<int>(static_cast<int>(ring.size()), kOutlinePoints);
  for (int i = 1; i < shown; ++i)
    if (ring[i].visible && ring[i - 1].visible)
      p->drawLine(VX.pixel(ring[i - 1].x), VY.pixel(ring[i - 1].y), VX.pixel(ring[i].x), VY.pixel(ring[i].y));
  p->restore();
  if (n > 0 && bromlet::IsInsideMapDomain(s.points[0].lon, s.points[0].lat)) {
    float x = s.points[0].lon, y = s.points[0].lat;
    bromlet::Project(&x, &y);
    DrawStars(p, &x, &y, 1, 0.2f);
  }
  SetColor(savedColour);
}

}  // namespace qel
