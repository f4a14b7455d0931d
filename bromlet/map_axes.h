#pragma once
// The pieces of a map frame that the axis routines draw for a rectangular
// map (axes.h, flags kMapAxis): the degree labels of longitudes and
// latitudes and the graduated black-and-white bars along the frame.
namespace bromlet {

class RasterSurface;

// Room a map label needs, terminating zero included; longer texts are cut.
inline constexpr int kMapLabelChars = 32;

// --- Computations (core) ---------------------------------------------------

// Latitude label: |lat| with "%10.4f" trimmed of blanks and trailing zeros,
// then the degree sign and "N" or "S" ("EQ" for 0). forPostScript writes the
// degree sign as the PostScript escape \312, else as the byte 0xB0.
void MkeLatLabel(float lat, char* text, int forPostScript);
// Longitude label likewise with "E" or "W", reduced into -180..180 (180 and
// -180 keep their value); longitude 0 is "0" and the degree sign.
void MkeLonLabel(float lon, char* text, int forPostScript);

// --- Back end ----------------------------------------------------------------

// Graduated bars of a rectangular map frame along the bottom and top edges
// (x) or the left and right edges (y), alternating white and the current
// colour every |step| from start, and for x the four corner squares. The
// bar width in pixels; without a device only the width is computed.
int DrawXMapFrame(RasterSurface* hdc, int ignored, float start, float step);
int DrawYMapFrame(RasterSurface* hdc, int ignored, float start, float step);

}  // namespace bromlet
