#pragma once
// The program's name written upwards right of the lower right corner of the
// current viewport, on the canvas and as the "QEL_Stamp" object.
#include <string>

#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

void writePSStamp(QPainter* p, PostScriptStream* ps, float size, int colour, const std::string& applicationName);

}  // namespace qel
