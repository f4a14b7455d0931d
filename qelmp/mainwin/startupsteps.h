#pragma once
// Steps of the program start whose routines belong to other parts of the
// program: the colour table, the drawing state, the atmospheric tracer
// histories, the neutral-density tables and opening a collection. The
// start-up calls each step at its place in the sequence.
#include <string>

#include "qelmp/session/files/apppaths.h"

namespace bromlet {
struct NeutralDensityTables;
}

namespace qel {

class RCollection;

// Loads the built-in default colour table (LoadPaletteFile with the name "dummy").
void startupLoadDefaultPalette();

// Sets the drawing state to its defaults (InitCGS) and the drawing
// layer's x and y axis systems to the canvas: pixel extent, page length and
// the whole pixels per page unit of each axis.
void startupInitDrawingState(int canvasWidth, int canvasHeight, float pageWidth, float pageHeight);

// Reads the five atmospheric tracer histories of the installation into the
// tables the tracer variables of the collection use.
void startupReadAtmosphericHistories(const AppPaths& paths, RCollection& collection);

// Empties the program's neutral-density state (the tables are loaded when a
// neutral-density variable is first defined) and lets the collection's
// derived variables use it.
void startupInitNeutralDensity(bromlet::NeutralDensityTables& tables, RCollection& collection);

// Hands a file named on the command line to the collection's open
// operation, whose result is not examined (it reports its own failures);
// unpackedFrom: the archive the file is an unpacked copy of (empty: none).
void startupOpenFile(RCollection& collection, const std::string& path, const std::string& unpackedFrom);

}  // namespace qel
