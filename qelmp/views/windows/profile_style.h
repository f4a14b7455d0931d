#pragma once
// The symbol, colour and fill that profiles of picked stations cycle
// through, in the STATION windows and among the picked stations on the map.
namespace qel {

inline constexpr int kProfileColors[16] = {1, 4, 2, 5, 8, 6, 3, 9, 12, 13, 10, 11, 14, 0, 15, 4};

struct ProfileStyle {
  int symbol = 0;       // last symbol kind 0..8
  int colorIndex = -1;  // last index into kProfileColors
  int filled = 0;

  // Advances to the next profile's style; returns its colour index.
  int next();
};

}  // namespace qel
