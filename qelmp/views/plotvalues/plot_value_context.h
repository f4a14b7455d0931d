#pragma once
// What Export Plot Values and Define as Reference work on: the collection,
// the windows of the view mode, the user's local directory, the prolog, the
// map's files, the layout's rectangle on the canvas and whether the section
// is set up.
#include <QRect>
#include <string>

#include "qelmp/views/postscript/window_output.h"

class QWidget;

namespace qel {

struct PlotValueContext {
  WindowOutput output;      // collection, view model and mode, map files, palettes; no page offsets
  std::string localDir;     // the user's local directory, ending in '/'
  std::string prologPath;   // the PostScript prolog of the program directory
  QRect layoutRect;         // the whole layout on the canvas, pixels
  QWidget* parent = nullptr;  // of the identifier dialog
  bool sectionReady = false;  // the section is set up: its outline goes with the pieces
};

}  // namespace qel
