#pragma once
// The work buffers that the compiled-in library routines and the drawing
// layer share (UTiwrk, UTwrk, Vip, Vfp). The main program allocates them
// itself instead of running the library's start-up, which would also set up
// the library's own drawing state; freeBromlet releases them.
namespace qel {

// Allocates the four buffers (zeroed), releasing earlier ones first. Throws
// std::bad_alloc when memory is short: the program cannot run without them.
void InitWorkArrays();

}  // namespace qel
