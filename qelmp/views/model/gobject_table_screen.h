#pragma once
// The screen the program-wide object table is shown on, as reading a table
// into it needs it: the old objects erased with their backgrounds put back,
// and each object read outlined at once. The records below the drawing code
// reach the screen through this; the drawing code implements it.
namespace qel {

struct GObject;

class GObjectTableScreen {
 public:
  virtual ~GObjectTableScreen() = default;
  // Every object of the table deleted, its background put back.
  virtual void eraseAllObjects() = 0;
  // An object just read, outlined so that it can be hit before it is drawn again.
  virtual void outlineReadObject(GObject& object) = 0;
};

void setGObjectScreen(GObjectTableScreen* screen);
// Null while no views are installed.
GObjectTableScreen* gobjectScreen();

}  // namespace qel
