#pragma once
// The gazetteer whose features the station map marks while the main window
// shows the gazetteer: one program-wide record, loaded by the gazetteer
// command and freed when the collection closes.
#include "bromlet/gazetteer.h"

namespace qel {

bromlet::Gazetteer& currentGazetteer();

}  // namespace qel
