#pragma once
// How the program's heap treats large blocks, set once at its start.

namespace qel::platform {

// Canvas-sized images and station work buffers are made and dropped many
// times per redraw. Served from the heap and kept there when freed, each
// reuses pages already in place instead of mapping fresh ones, whose first
// touches cost more than the drawing into them. The heap grows by at least
// 64 MB at a time and keeps up to 64 MB free at its top; the 64 MB it grows
// by at the start are asked for in large pages.
void keepFreedBlocksInHeap();

}  // namespace qel::platform
