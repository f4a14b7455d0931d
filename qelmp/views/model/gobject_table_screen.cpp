/*
 * Holds the one installed screen as a plain pointer; setting it takes no ownership.
 */
#include "qelmp/views/model/gobject_table_screen.h"

namespace qel {
namespace {
GObjectTableScreen* installedScreen = nullptr;
}  // namespace

void setGObjectScreen(GObjectTableScreen* screen) { installedScreen = screen; }
GObjectTableScreen* gobjectScreen() { return installedScreen; }

}  // namespace qel
