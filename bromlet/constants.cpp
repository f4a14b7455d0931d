/*
 * Defines the lookup tables that turn small indices into weights, display names and PostScript
 * procedure names. Row order is part of the interface, because callers index by position and
 * several tables run in parallel. The header must be included here: its extern declarations give
 * these const arrays external linkage, which namespace-scope constants otherwise lack.
 */
#include "bromlet/constants.h"

namespace bromlet {

// e^(-i/10) rounded to five decimals, i = 0..100.
const float ExpValue[101] = {
    1.00000f, 0.90484f, 0.81873f, 0.74082f, 0.67032f, 0.60653f, 0.54881f, 0.49659f,
    0.44933f, 0.40657f, 0.36788f, 0.33287f, 0.30119f, 0.27253f, 0.24660f, 0.22313f,
    0.20190f, 0.18268f, 0.16530f, 0.14957f, 0.13534f, 0.12246f, 0.11080f, 0.10026f,
    0.09072f, 0.08208f, 0.07427f, 0.06721f, 0.06081f, 0.05502f, 0.04979f, 0.04505f,
    0.04076f, 0.03688f, 0.03337f, 0.03020f, 0.02732f, 0.02472f, 0.02237f, 0.02024f,
    0.01832f, 0.01657f, 0.01500f, 0.01357f, 0.01228f, 0.01111f, 0.01005f, 0.00910f,
    0.00823f, 0.00745f, 0.00674f, 0.00610f, 0.00552f, 0.00499f, 0.00452f, 0.00409f,
    0.00370f, 0.00335f, 0.00303f, 0.00274f, 0.00248f, 0.00224f, 0.00203f, 0.00184f,
    0.00166f, 0.00150f, 0.00136f, 0.00123f, 0.00111f, 0.00101f, 0.00091f, 0.00083f,
    0.00075f, 0.00068f, 0.00061f, 0.00055f, 0.00050f, 0.00045f, 0.00041f, 0.00037f,
    0.00034f, 0.00030f, 0.00027f, 0.00025f, 0.00022f, 0.00020f, 0.00018f, 0.00017f,
    0.00015f, 0.00014f, 0.00012f, 0.00011f, 0.00010f, 0.00009f, 0.00008f, 0.00007f,
    0.00007f, 0.00006f, 0.00006f, 0.00005f, 0.00005f,
};

const char szProjLabel[7][31] = {"Default Projection",         "Orthographic (North Polar)",
                                 "Orthographic (Equatorial)",  "Orthographic (South Polar)",
                                 "Mollweide",                  "Orthographic (Oblique)",
                                 "Oblique Mollweide"};
// Rows count from 0, so January is row 0 and row 12 holds "inv". Each name fills its four bytes
// with the terminating NUL.
const char szMonth[13][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
                             "Aug", "Sep", "Oct", "Nov", "Dec", "inv"};
const int lStyle[5] = {0, 1, 2, 3, 4};
const char szlStyle[5][11] = {"Solid", "Dashed", "Dotted", "DashDot", "DashDotDot"};
const char szlWidth[6][30] = {"very Thin", "Thin", "Medium", "Thick", "very Thick", "extra Thick"};
// Row k names the same symbol as row k of szPSsymbName, so "Stars" and "starr" both sit in row 5;
// reorder both together.
const char szsymbName[8][13] = {"Dots", "Squares", "Diamonds", "Triangles",
                                "InvTriangles", "Stars", "Xs", "Crosses"};
// Parallel to szlStyle; DashDot and DashDotDot have empty strings here, so rows 3 and 4 yield no
// procedure name.
const char szPSlStyle[5][20] = {"solid_line", "dashed_line", "dotted_line", "", ""};
const char szPSlWidth[6][30] = {"very_thin_line",  "thin_line",       "medium_line",
                                "thick_line",      "very_thick_line", "extra_thick_line"};
const char szPSsymbName[8][11] = {"dotr", "square", "diam", "trianr", "utrianr", "starr", "xr", "plusr"};
// The row is the netCDF type number, with "void" filling row 0: 5 gives "float".
const char szNCdTypes[7][10] = {"void", "BYTE", "char", "short", "int", "float", "double"};

}  // namespace bromlet
