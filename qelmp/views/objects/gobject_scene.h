#pragma once
// What drawing, outlining and moving a graphics object read besides the
// object itself: the windows and the map of the view model, the view mode,
// whether the layout is drawn for a printer or a picture file (nothing is
// then saved, erased or outlined), the palette files and the page offsets
// of the PostScript document being written.
#include <functional>
#include <string>

#include "qelmp/views/model/gobject_table_screen.h"

class QPainter;

namespace qel {

struct ViewModel;

// Page offset (cm) of the PostScript document being written, added to every
// placement it writes; 0 while none is written.
struct PageOrigin {
  float x = 0.0f;
  float y = 0.0f;
};

struct GObjectScene {
  const ViewModel& model;
  int viewMode = 0;
  int printing = 0;
  std::function<std::string(const std::string&)> palettePath;  // full path of a palette by its name
  float pageOffsetX = 0.0f;  // cm
  float pageOffsetY = 0.0f;
};

// The canvas the objects are drawn on, installed by the views while they
// live: what restores saved backgrounds and outlines objects read from a
// configuration.
class GObjectScreen : public GObjectTableScreen {
 public:
  virtual QPainter* objectPainter() = 0;
  virtual GObjectScene objectScene() const = 0;

  void eraseAllObjects() final;
  void outlineReadObject(GObject& object) final;
};

}  // namespace qel
