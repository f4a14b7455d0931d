#pragma once
// Small gridding sets for the tests: evenly spaced axis nodes with one length
// scale everywhere, so that scaled coordinates are the user coordinates less
// the first node and distances can be worked out by hand.
#include <cstdio>
#include <string>
#include <vector>

#include "bromlet/oa_files.h"
#include "bromlet/objective_analysis.h"

namespace gridding_test {

struct Point {
  float x, y, value;
  float error = 1.0f;
  bool inUse = true;
};

struct EvenAxis {
  float first, last;
  int nodes;
  float length;  // length scale of every node
};

inline void setEvenAxis(bromlet::OAAxisGrid& axis, const EvenAxis& a) {
  axis.nNodes = a.nodes;
  axis.nodes.resize(a.nodes);
  axis.scaledNodes.assign(a.nodes, 0.0f);
  axis.lengths.assign(a.nodes, a.length);
  for (int i = 0; i < a.nodes; ++i)
    axis.nodes[i] = a.nodes > 1 ? a.first + (a.last - a.first) * i / (a.nodes - 1) : a.first;
}

inline void setPoints(bromlet::OASet& set, const std::vector<Point>& points) {
  const int n = static_cast<int>(points.size());
  for (auto* v : {&set.x, &set.xScaled, &set.y, &set.yScaled, &set.value, &set.error, &set.weight})
    v->assign(n, 0.0f);
  set.inUse.assign(n, 0);
  for (int k = 0; k < n; ++k) {
    set.x[k] = points[k].x;
    set.y[k] = points[k].y;
    set.value[k] = points[k].value;
    set.error[k] = points[k].error;
    set.weight[k] = 1.0f / points[k].error;
    set.inUse[k] = points[k].inUse ? 1 : 0;
  }
  set.nPoints = set.capacity = n;
}

// Axes, points and the preparation for estimates (scaling, tiles, sort).
inline bromlet::OASet preparedSet(const EvenAxis& x, const EvenAxis& y, const std::vector<Point>& points) {
  bromlet::OASet set;
  setEvenAxis(set.xAxis, x);
  setEvenAxis(set.yAxis, y);
  setPoints(set, points);
  set.field.assign(size_t(x.nodes) * y.nodes, 0.0f);
  set.spread.assign(size_t(x.nodes) * y.nodes, 0.0f);
  set.relError.assign(size_t(x.nodes) * y.nodes, 0.0f);
  bromlet::OAScaleTransformation(&set);
  bromlet::OAInitializeTiles(&set);
  bromlet::OASortDataPoints(&set);
  return set;
}

// Nodes 0, 1, .., 10 on both axes, length scale 1: scaled = user coordinates.
inline const EvenAxis kUnitAxis{0.0f, 10.0f, 11, 1.0f};

// A reference set of the exports written at base: salinity (x, 34..36) and
// depth (y, 0..4000 m) points holding x + y / 100, with its titles. True
// when its layout, grid and data files were written.
inline bool writeSalinityDepthSet(const std::string& base, const char* title) {
  std::vector<Point> points;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 5; ++j) points.push_back({34.0f + 0.4f * i, 1000.0f * j, 34.0f + 0.4f * i + 10.0f * j});
  bromlet::OASet set = preparedSet(EvenAxis{34.0f, 36.0f, 6, 0.8f}, EvenAxis{0.0f, 4000.0f, 5, 2000.0f}, points);
  std::snprintf(set.title, sizeof set.title, "%s", title);
  std::snprintf(set.xtitle, sizeof set.xtitle, "%s", "Salinity [psu]");
  std::snprintf(set.ytitle, sizeof set.ytitle, "%s", "Depth [m]");
  return bromlet::OAWriteLayout(base.c_str(), &set) == 0 && bromlet::OAWriteGrid(base.c_str(), &set) == 0 &&
         bromlet::OAWriteData(base.c_str(), &set, 0) == 0;
}

}  // namespace gridding_test
