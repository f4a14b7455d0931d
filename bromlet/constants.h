#pragma once
// Constant tables shared by the library and its hosts.

namespace bromlet {

// Missing-value marker of the drawing and gridding routines.
inline constexpr float xmiss = -1.0e10f;
inline constexpr double XMISS = -1.0e10;

// Gaussian weights of the objective analysis: ExpValue[i] = e^(-i/10) to five decimals.
extern const float ExpValue[101];

extern const char szProjLabel[7][31];  // by projection type
extern const char szMonth[13][4];      // "Jan" .. "Dec", "inv"
extern const int lStyle[5];            // pen styles solid .. dash-dot-dot
extern const char szlStyle[5][11];    // "DashDotDot" needs room for its NUL
extern const char szlWidth[6][30];     // line-width indices 0..5
extern const char szsymbName[8][13];   // symbols 1..8
extern const char szPSlStyle[5][20];   // PostScript procedure names (first three set)
extern const char szPSlWidth[6][30];
extern const char szPSsymbName[8][11];
extern const char szNCdTypes[7][10];   // netCDF external types by number

}  // namespace bromlet
