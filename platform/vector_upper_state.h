#pragma once
// Qt's AVX2 fills (the solid spans of every polygon and rectangle it
// paints, on a processor that has AVX2) return with the upper halves of the
// vector registers still marked in use. Until something clears that mark,
// every SSE instruction of the program (all of its scalar floating point)
// waits on those halves: the map's conversion of layer points to pixels ran
// 2.5 times slower after a fill, and nothing else in the program clears
// the mark for long stretches. Code that goes on computing after Qt has
// painted clears it first.

namespace qel::platform {

// Marks the upper halves of the vector registers unused (nothing where the
// processor has none). Their contents are the caller's to lose: every
// vector register is clobbered by a call anyway.
void clearVectorUpperState();

}  // namespace qel::platform
