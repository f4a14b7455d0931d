#pragma once
// Settings of the view state that configuration files keep besides the
// window tables: the section's definition and the gazetteer marking.
#include <cstdint>

namespace qel {

inline constexpr int kSectionPoints = 100;
inline constexpr int kSectionTopographyPoints = 500;
inline constexpr float sectionWidthUnit = 1250.0f;  // km

struct SectionPoint {
  float lon = 0.0f, lat = 0.0f;
  float leftLon = 0.0f, leftLat = 0.0f;
  float rightLon = 0.0f, rightLat = 0.0f;
  float slope = 0.0f, intercept = 0.0f;  // line to the next point, map cm
};

struct SectionDefinition {
  char name[121] = {};
  char path[259] = {};  // section file without ".sec"
  int32_t pointCount = 0;
  int32_t coordinateKind = 0;  // 0 distance (km), 1 longitude, 2 latitude
  int32_t sampleCount = 0;
  int32_t bathymetrySource = 0;  // -1 none, 0 station depths, 1 ETOPO grid
  int32_t colour = 8;
  int32_t topographyCount = 0;
  float width = 0.0f;  // band half width / sectionWidthUnit
  float coordinateMin = 0.0f, coordinateMax = 0.0f;
  float topographyX[kSectionTopographyPoints] = {};
  float topographyY[kSectionTopographyPoints] = {};
  SectionPoint points[kSectionPoints];
};

// The gazetteer whose features the station map marks: one program-wide
// record, kept in the settings file and in configurations (the name filter
// only while the program runs).
struct GazetteerSettings {
  char gazetteerName[126] = "GazetteerGEBCO.gzt";  // database file name with ".gzt"
  char nameFilter[81] = {};                        // lower case; empty: any name
  char typeFilter[81] = {};                        // lower case; empty or "<any>": any type
  int32_t markerColor = 6;                         // of the map palette
  float markerSize = 0.8f;                         // mm
};

}  // namespace qel
