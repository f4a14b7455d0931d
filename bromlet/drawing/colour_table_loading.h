#pragma once
// The colour table loaded from a palette file, as both back ends load it
// before making (library) or using (canvas) their colours.

namespace bromlet {
namespace [[gnu::visibility("hidden")]] drawing {

// Reads the palette file name into Vcolor and names it in mCGS, or, when it
// cannot be opened, copies the built-in palette, named "DUMMY". False,
// changing nothing, when name is the loaded palette's already.
bool LoadColourTable(const char* name);

}  // namespace drawing
}  // namespace bromlet
