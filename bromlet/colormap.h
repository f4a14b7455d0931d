#pragma once
// The colour map: a tanh-stretched mapping of a value range onto the colour
// scale of the palette (entries 33..143, with 32 below and 144 above the
// range), and its inverse from a grey level (0..1 along the scale) back to a
// value.

namespace bromlet {

struct ColorMap {
  float stretchMin = 0;   // the smaller of the two stretch parameters s0, s1
  float stretchMax = 0;   // the larger
  float stretchSpan = 0;  // s1 - s0
  float tanhMin = 0;      // tanh(s0)
  float tanhMax = 0;      // tanh(s1)
  float invTanhSpan = 0;  // 1 / (tanh(s1) - tanh(s0))
  float zMin = 0;         // value range in the caller's order
  float zMax = 0;
  float invZSpan = 0;  // 1 / (zMax - zMin)
};

// Palette entries of the colour scale.
inline constexpr int kColorBelowRange = 32;
inline constexpr int kColorScaleFirst = 33;
inline constexpr int kColorAboveRange = 144;

// The library's colour map.
extern ColorMap Vcmap;

// Sets Vcmap to the value range zmin..zmax and the stretch range a..b (either
// order).
void CMapInitialize(float zmin, float zmax, float a, float b);

// Grey level of value z: 0 at zMin, 1 at zMax, below 0 or above 1 outside the
// range. Equal stretch parameters give the linear map they tend to.
double CMapCalGray(float z);

// Palette entry of value z: 32 below the range (or for no number), 144 above,
// else 33 + trunc(110 * grey level).
int CMapCalColor(float z);

// The value of grey level g (the inverse of CMapCalGray).
float CMapCalZval(float g);

}  // namespace bromlet
