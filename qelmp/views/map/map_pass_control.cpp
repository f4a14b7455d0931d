/*
 * On each call the pass's dots are repainted before events are let through, and the abort question
 * comes last; false stops the pass.
 */
#include "qelmp/views/map/map_pass_control.h"

#include "qelmp/collection/collection_host.h"
#include "qelmp/draw/canvas.h"

namespace qel {

MapPassControl::MapPassControl(CollectionHost& host, RCanvas& canvas, int stationCount)
    : host_(host), canvas_(canvas), events_(host, stationCount, kCheapStepsPerLook) {}

bool MapPassControl::shown(int done, int) {
  canvas_.repaint();
  events_.turn(done);
  return !confirmAbort(host_, kStationMapCaption, "Really Want to Abort?");
}

}  // namespace qel
