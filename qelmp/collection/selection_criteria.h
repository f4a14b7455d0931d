#pragma once
// The station and sample selection record of a collection and the polygon
// that may go with it. The record is stored whole in configuration files as
// 460 bytes at fixed offsets.
#include <cstdint>

namespace qel {

inline constexpr int kSelectionCriteriaSize = 460;
inline constexpr int kPolygonCapacity = 1500;

struct SelectionCriteria {
  char cruise[21] = {};     // "*" or a wildcard pattern over the whole label
  char type[2] = {};        // 'B', 'C', 'X' or '*'
  char labelFrom[21] = {};
  char labelTo[21] = {};
  int32_t numberMin = 0;
  int32_t numberMax = 0;
  int32_t dayMin = 0;
  int32_t dayMax = 0;
  int32_t yearMin = 0;
  int32_t yearMax = 0;
  int32_t qualityLimit = 0;  // keep values whose flag is at most this
  int32_t validateVar = 0;   // 0 = no validation
  float validateMin = 0.0f;
  float validateMax = 0.0f;
  int32_t bottomDepthMin = 0;
  int32_t bottomDepthMax = 0;
  int32_t deepestDepthMin = 0;
  int32_t deepestDepthMax = 0;
  char months[13] = {};         // '+' per allowed month, January first
  char requiredFlags[51] = {};  // '+' per required stored variable
  int32_t requiredVars[50] = {};
  int32_t requiredCount = 0;
  int32_t stationCriteriaChanged = 0;
  int32_t sampleCriteriaChanged = 0;
  float lonMin = 0.0f;
  float lonMax = 0.0f;
  float latMin = 0.0f;
  float latMax = 0.0f;
  int32_t usePolygon = 0;
  int32_t labelNumberFrom = 0;  // labelFrom read as an integer, -1 when not one
  int32_t labelNumberTo = 0;
  unsigned char reserved[32] = {};
};

struct SelectionPolygon {
  int32_t count = 0;
  float lon[kPolygonCapacity] = {};
  float lat[kPolygonCapacity] = {};
};

}  // namespace qel
