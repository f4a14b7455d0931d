#pragma once
// The named forms of the axis entry points, for a back end whose general
// entry points xAxis and yAxis take its Surface: the plain axes with their
// titles, and the map axes (graduated frame, degree labels) without.
#include "bromlet/axes.h"

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

template <class Surface, class YResult,
          void (*xAxis)(Surface*, float, float, float, float, const char*, const char*, int),
          YResult (*yAxis)(Surface*, float, float, float, float, const char*, int)>
struct NamedAxes {
  static void XAxLabels(Surface* s, float y, float start, float tic, float ltic, const char* xtitle,
                        const char* title) {
    xAxis(s, y, start, tic, ltic, xtitle, title, 0);
  }
  static void XMapLabels(Surface* s, float y, float start, float tic, float ltic) {
    xAxis(s, y, start, tic, ltic, "", "", kMapAxis);
  }
  // The distance of the title from the axis in page units.
  static YResult YAxLabels(Surface* s, float x, float start, float tic, float ltic, const char* title) {
    return yAxis(s, x, start, tic, ltic, title, 0);
  }
  static YResult YAxLabelsH(Surface* s, float x, float start, float tic, float ltic, const char* title) {
    return yAxis(s, x, start, tic, ltic, title, kHorizontalLabels);
  }
  static void YMapLabels(Surface* s, float x, float start, float tic, float ltic) {
    yAxis(s, x, start, tic, ltic, "", kMapAxis | kHorizontalLabels);
  }
};

}  // namespace drawing
}  // namespace bromlet
