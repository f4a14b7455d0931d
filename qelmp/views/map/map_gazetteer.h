#pragma once
// The gazetteer whose features the station map marks while the main window
// shows the gazetteer: one program-wide record, loaded by the gazetteer
// command and freed when the collection closes.
#include "bromlet/gazetteer.h"

namespace qel {

struct GazetteerSettings;

bromlet::Gazetteer& currentGazetteer();

// The settings' filters, marker colour and size into the record: the
// filters act at the next load, colour and size at the next marking.
void applyGazetteerSettings(const GazetteerSettings& settings, bromlet::Gazetteer& gazetteer);

}  // namespace qel
