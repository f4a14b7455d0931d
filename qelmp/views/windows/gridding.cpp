/*
 * Estimates a value at each grid node from a window's scattered points, either by a fast local
 * weighted mean or by the bromlet objective analysis. gridWindowData checks the set, picks the
 * method from the plot mode and closes the progress display that the chosen method opened. Both
 * methods write field, spread and relError at index row * nx + column and look for an abort as
 * they go. After a 0 return the three grids may be partly filled, so their content is not a
 * result.
 */
#include "qelmp/views/windows/gridding.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "qelmp/collection/collection_host.h"
#include "qelmp/collection/event_pacer.h"
#include "qelmp/common/run_status.h"
#include "qelmp/views/model/window_settings.h"

namespace qel {
namespace {

constexpr float kNoEstimate = 1.0e10f;
constexpr char kQuickCaption[] = "Gridding (Fast) ...";
constexpr char kAbortQuestion[] = "Really Want to Abort?";
constexpr char kEscText[] = "     ESC aborts";

// Lets events in by the clock and, when Escape was pressed, asks whether to
// stop; true when the gridding must stop.
bool quickGriddingStops(EventPacer& events, CollectionHost& host, int percent) {
  events.step(percent);
  return confirmAbort(host, kQuickCaption, kAbortQuestion);
}

int clampIndex(int i, int n) { return std::clamp(i, 0, n - 1); }

// Weighted mean over the nodes within the length scales of each point: the
// weight of a node is (2 - |dx| wx)^2 + (2 - |dy| wy)^2.
int quickGridding(bromlet::OASet& set, CollectionHost& host, RunStatus& run) {
  const int nx = set.xAxis.nNodes, ny = set.yAxis.nNodes;
  const float* xs = set.xAxis.nodes.data();
  const float* ys = set.yAxis.nodes.data();
  // The reach in nodes is the length scale in grid steps, cut to a whole number, plus one: a
  // length of 10 on a spacing of 4 gives 2 + 1 = 3 nodes to each side. The absolute value keeps
  // the reach positive on an axis that runs downwards.
  const float lx = set.xAxis.lengths[0], ly = set.yAxis.lengths[0];
  const float wx = 1.6f / lx, wy = 1.6f / ly;
  const float dx = xs[1] - xs[0], dy = ys[1] - ys[0];
  const int rx = std::abs(static_cast<int>(lx / dx)) + 1;
  const int ry = std::abs(static_cast<int>(ly / dy)) + 1;
  run.startProgress(std::string(kQuickCaption) + kEscText);
  float* estimate = set.field.data();
  // While points are added, spread serves as the sum of weights and field as the sum of weighted
  // values; the second pass turns both into their final content.
  float* weights = set.spread.data();
  std::fill(estimate, estimate + static_cast<size_t>(nx) * ny, 0.0f);
  std::fill(weights, weights + static_cast<size_t>(nx) * ny, 0.0f);
  const int n = set.nPoints;
  EventPacer events(host, 100, kCheapStepsPerLook);
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    if (set.inUse[k]) {
      const float x = set.x[k], y = set.y[k], value = set.value[k];
      // The index comes from the first spacing of each axis, so the nodes must be evenly spaced.
      const int ix = static_cast<int>((x - xs[0]) / dx), iy = static_cast<int>((y - ys[0]) / dy);
      const int a0 = clampIndex(ix - rx, nx), a1 = clampIndex(ix + rx, nx);
      const int b0 = clampIndex(iy - ry, ny), b1 = clampIndex(iy + ry, ny);
      for (int b = b0; b <= b1; ++b) {
        // The factor is 2 at the point itself and 2 - 1.6 = 0.4 at one length scale away.
        const float ty = 2.0f - std::fabs(y - ys[b]) * wy;
        const float yWeight = ty * ty;
        float* row = estimate + static_cast<size_t>(b) * nx;
        float* rowWeights = weights + static_cast<size_t>(b) * nx;
        for (int a = a0; a <= a1; ++a) {
          const float tx = 2.0f - std::fabs(x - xs[a]) * wx;
          const float w = tx * tx + yWeight;
          row[a] += w * value;
          rowWeights[a] += w;
        }
      }
    }
    // The point pass reports 0 to 49 percent and the node pass 50 to 99. The product is formed in
    // 64 bits so that many points cannot overflow it.
    if (quickGriddingStops(events, host, static_cast<int>(50LL * i / n))) return 0;
  }
  if (run.abortFlag()) return 0;
  for (int b = 0; b < ny; ++b) {
    for (int a = 0; a < nx; ++a) {
      const size_t c = static_cast<size_t>(b) * nx + a;
      // Weights are sums of squares started at exactly 0, so an exact comparison finds the nodes
      // that received no weight, and the division below never meets a zero.
      if (weights[c] == 0.0f) {
        estimate[c] = 0.0f;
        weights[c] = kNoEstimate;
        set.relError[c] = kNoEstimate;
      } else {
        estimate[c] /= weights[c];
        weights[c] = 1.0f;
        set.relError[c] = 0.0f;
      }
    }
    if (quickGriddingStops(events, host, 50 * b / ny + 50)) return 0;
  }
  return 1;
}

// Each node estimated by the objective analysis with the set's own length
// scales; Escape stops at the next progress step without a question.
int weightedMeanGridding(bromlet::OASet& set, CollectionHost& host, RunStatus& run) {
  const int nx = set.xAxis.nNodes, ny = set.yAxis.nNodes;
  run.startProgress(std::string("VG Gridding (Weighted Mean) ...") + kEscText);
  EventPacer events(host, ny);
  for (int b = 0; b < ny; ++b) {
    const float ys = set.yAxis.scaledNodes[static_cast<size_t>(b)];
    for (int a = 0; a < nx; ++a) {
      const size_t c = static_cast<size_t>(b) * nx + a;
      set.field[c] = static_cast<float>(bromlet::OAEstimateValueT(set.xAxis.scaledNodes[static_cast<size_t>(a)], ys,
                                                                  1.0f, 1.0f, &set.spread[c], &set.relError[c],
                                                                  nullptr, &set));
    }
    events.step(b);
    if (run.abortFlag()) return 0;
  }
  return 1;
}

}  // namespace

int gridWindowData(bromlet::OASet& set, const WindowSettings& window, CollectionHost& host, RunStatus& run) {
  if (set.nPoints < 1 || (window.plotMode != 1 && window.plotMode != 2)) return 0;
  const int nx = set.xAxis.nNodes, ny = set.yAxis.nNodes;
  // Two nodes per axis are needed because the spacing is taken from nodes 0 and 1. The size is
  // tested for field alone; spread and relError are indexed alike and must be as large.
  if (nx < 2 || ny < 2 || set.field.size() < static_cast<size_t>(nx) * ny) return 0;
  const int finished = window.plotMode == 1 ? quickGridding(set, host, run) : weightedMeanGridding(set, host, run);
  run.endProgress();
  // The flag is looked at once more, so an abort raised after a method's last check still counts
  // as unfinished.
  return finished && !run.abortFlag() ? 1 : 0;
}

}  // namespace qel
