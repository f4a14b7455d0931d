#include "qelmp/views/objects/gobject_scene.h"

namespace qel {
namespace {
GObjectScreen* installedScreen = nullptr;
}  // namespace

void setGObjectScreen(GObjectScreen* screen) { installedScreen = screen; }
GObjectScreen* gobjectScreen() { return installedScreen; }

}  // namespace qel
