#pragma once
// Objective-analysis files: a gridding set stored as four text files that
// share one base name, the points (".oai"), the estimated field (".oao"), the
// axis grids (".oag") and the layout (".oal"). Every routine takes the base
// name without extension and appends its own. Numbers are written and read
// in the C numeric conventions; writers replace a file only when it is
// complete.
//
// Return conventions differ by routine, as callers expect them: writers and
// the loaders of field, grid and layout give 0 for success and 1 for failure,
// OALoadData the number of points read, OALoadSet 1 for success.
#include "bromlet/objective_analysis.h"

namespace bromlet {

// ".oai": one line "x y value error" (%g) per point in use, or per point
// when all is non-zero.
int OAWriteData(const char* base, const OASet* set, int all);
// Reads groups of four numbers (x, y, value, error) until a group is
// incomplete, whatever the line breaks; the point arrays of the set are
// replaced by exactly the points read (the rest of the set is kept). A point
// whose value is xmiss (or no number) is flagged off; a point whose error is
// not a positive number gets the weight 1. Returns the number of points read
// (0: nothing changed).
int OALoadData(const char* base, OASet* set);

// ".oao": the node positions and two grids, field and relError.
int OAWriteField(const char* base, const OASet* set);
// Reads the node positions into the axes and the two grids into field and
// spread. Changed node counts resize the axes (scaled positions and lengths
// zeroed) and the relError grid; a set loaded so holds a field for drawing
// and contouring, not for estimation. The sizes are checked against the file
// before anything is allocated, and nothing changes when the file fails.
int OALoadField(const char* base, OASet* set);

// ".oag": node positions and length scales of both axes.
int OAWriteGrid(const char* base, const OASet* set);
// Reads both axes (positions into nodes and scaledNodes, lengths); the file
// must end with its trailer line. Nothing changes when the file fails.
int OALoadGrid(const char* base, OASet* set);

// ".oal": titles, ranges with their tick spacings, axis lengths and offsets.
int OAWriteLayout(const char* base, const OASet* set);
// Reads titles, the x and y ranges, axis lengths and offsets. The offsets
// are stored one larger than the set holds them (the plotting scripts place
// the axes by them); reading takes that 1 off again, so a write-read cycle
// keeps them. Nothing changes when the file fails.
int OALoadLayout(const char* base, OASet* set);

// Clears the set, loads layout, grid and points and prepares the set for
// estimation (scale transformation, tiles, sort). 1 on success, 0 when a file
// fails or holds no point.
int OALoadSet(const char* base, OASet* set);

}  // namespace bromlet
