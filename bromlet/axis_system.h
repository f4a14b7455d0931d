#pragma once
// The user coordinate systems of the drawing state: one record per axis that
// maps user values onto back-buffer pixels. The drawing set-up routines fill
// them; routines that only compute positions (contour tracing) read them, so
// they live with the numerical routines and are shared by every back end.
#include <cmath>
#include <cstdint>

namespace bromlet {

struct AxisSystem {
  int32_t pixExtent = 0;   // back-buffer pixels along the axis
  int32_t pix0 = 0;        // pixel of the axis start (x: left column, y: bottom row)
  int32_t pix1 = 0;        // pixel of the axis end (x: right column, y: top row)
  float pageLength = 0;    // page length in page units
  float pageMin = 0;       // user value at page position 0
  float pageMax = 0;       // user value at the page's far edge
  float length = 0;        // viewport length in page units (times the size scale)
  float umin = 0;          // user value at the viewport start
  float umax = 0;          // user value at the viewport end
  float offset = 0;        // viewport offset from the page origin in page units
  float pixPerPage = 0;    // pixels per page unit
  float pixPerUser = 0;    // pixels per user unit (negative for y)
  float userPerPage = 0;   // user units per page unit

  // The pixel of a user value: trunc((value - umin) * pixPerUser + pix0),
  // computed in extended precision; positions beyond the 32-bit range are
  // held at its ends.
  //
  // Truncating an x87 value switches the rounding mode twice, and a drawing
  // converts millions of points: double precision gives the same integer
  // part whenever the result lies farther from an integer than both
  // computations can err (a few units of 2^-53 of the terms); only results
  // that close to an integer take the extended path. Inline, so that point
  // loops keep the common case in registers; forced, because the compiler's
  // own judgement at low optimisation leaves it a call in every loop.
  [[gnu::always_inline]] int32_t pixel(float value) const {
    const double scaled = (static_cast<double>(value) - umin) * pixPerUser;
    const double p = scaled + pix0;
    if (std::abs(p) < 2.0e9) {
      const double whole = static_cast<double>(static_cast<int64_t>(p));
      const double fraction = std::abs(p - whole);
      const double margin = (std::abs(scaled) + std::abs(static_cast<double>(pix0))) * 0x1p-48;
      if (fraction > margin && fraction < 1.0 - margin) return static_cast<int32_t>(whole);
    }
    return extendedPixel(value);
  }
  // The pixels of n user values into out, each as pixel() gives it: the
  // double path for all of them first, several at a time, then the
  // extended one for those it leaves undecided.
  void pixels(const float* values, int n, int32_t* out) const;
  // The user value of a pixel: (pixel - pix0) / pixPerUser + umin (umin
  // while the axis has no scale).
  float user(int32_t pixel) const;
  // The user value at the middle of a pixel, which maps back onto that
  // pixel whatever the rounding of the two conversions.
  float userAtPixelMiddle(int32_t pixel) const;

 private:
  int32_t extendedPixel(float value) const;
};

// x and y user coordinate systems.
extern AxisSystem VX;
extern AxisSystem VY;

}  // namespace bromlet
