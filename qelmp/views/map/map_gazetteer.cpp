#include "qelmp/views/map/map_gazetteer.h"

namespace qel {

bromlet::Gazetteer& currentGazetteer() {
  static bromlet::Gazetteer gazetteer;
  return gazetteer;
}

}  // namespace qel
