#pragma once
// Scrolling of the graph window over the back buffer along one axis: the
// range, page and limit of the scroll bar, its position, and the pixel
// offset of the visible part in the back buffer.
namespace tintra {

// What a scroll request asks for.
enum class ScrollRequest { LineBack, LineForward, PageBack, PageForward, Track, Other };

struct ScrollAxis {
  int max = 0;     // scroll range 0..max
  int page = 0;    // page size of the scroll bar
  int lim = 0;     // largest position
  int pos = 0;     // scroll-bar position
  int offset = 0;  // pixel offset of the visible part

  // A new window size: buffer and client sizes along this axis, and the
  // thickness of the scroll bar across it (which hides part of the client
  // while there is something to scroll). A client at least as large as the
  // buffer has nothing to scroll: everything becomes 0.
  void resize(int buffer, int client, int crossBarThickness);
  // The step of a request: 5 pixels per line, the client size per page, and
  // for a thumb track the distance to the new thumb position.
  static int step(ScrollRequest request, int client, int trackPosition, int position);
  // Moves by step, limited to 0..lim; false when the position stays.
  bool scrollBy(int step);

 private:
  void updateOffset();
};

}  // namespace tintra
