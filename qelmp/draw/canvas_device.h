#pragma once
// The canvas painter and the program's PostScript stream as a drawing
// device: the main program's back end of the drawing routines written once
// over bromlet::drawing::Device.
#include <memory>

#include "bromlet/drawing/device.h"
#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

// A device over the painter (null: PostScript only) and the stream (null:
// the canvas only) for the length of one drawing routine.
std::unique_ptr<bromlet::drawing::Device> canvasDevice(QPainter* p, PostScriptStream* ps);

}  // namespace qel
