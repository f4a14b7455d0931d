#pragma once
// Steps of the program start whose routines belong to other parts of the
// program: the colour table, the drawing state, the atmospheric tracer
// histories, the neutral-density tables, batch command files and opening a
// collection. The start-up calls each step at its place in the sequence;
// until the routine behind a step exists, the step does nothing.
#include <string>

#include "qelmp/mainwin/apppaths.h"

namespace qel {

class RCollection;

// Will load the built-in default colour table (LoadPaletteFile with the name "dummy").
void startupLoadDefaultPalette();

// Will set the drawing state to its defaults (InitCGS) and the drawing
// layer's x and y axis systems to the canvas: pixel extent, page length and
// the whole pixels per page unit of each axis.
void startupInitDrawingState(int canvasWidth, int canvasHeight, float pageWidth, float pageHeight);

// Will read the five atmospheric tracer histories, in this order,
// "atmcfc11.his", "atmcfc12.his", "atmcfc10.his", "atmcfc113.his" and
// "atmch4.his", into their tables (readAtmHistory).
void startupReadAtmosphericHistories(const AppPaths& paths);

// Will initialise the neutral-density routines on the program's
// neutral-density state (NDinitialize).
void startupInitNeutralDensity();

// Will run a batch command file named on the command line (executeCommandFile).
void startupRunCommandFile(const std::string& path);

// Will hand a file named on the command line to the collection's open
// operation (RCollection::openFile), whose result is not examined.
void startupOpenFile(RCollection& collection, const std::string& path);

}  // namespace qel
