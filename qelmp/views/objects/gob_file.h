#pragma once
// Graphics-object text files (".gob", version "GOB1.02"): one object per
// file as written by the export, any number of sections read by the import.
// A section is a header line holding the type's keyword (":ANNOTATION",
// ":SINGLESYMBOL", ":POLYLINE", ":POLYGON", ":SYMBOLSET"), key=value lines
// in a fixed order and, for paths and symbol sets, one "x y" line per point.
#include <string>

#include "qelmp/views/model/gobjects.h"

namespace qel {

inline constexpr char kGobVersion[] = "GOB1.02";

// The section of one object, with "iParentWin=" and "iCoordsWin=" lines
// when parentWin >= -1; longitudes of map-type coordinate windows (mapWindow)
// written in 0..360. Empty for a type without a section (legend sets, unit
// arrows).
std::string gobjectSection(const GObject& object, bool mapWindow, int parentWin, int coordsWin);

// Reads the sections of a file's text after its two header lines into the
// graphics-object table, each object made in parent window and coordinate
// window window; the number of objects read.
int readGObjectSections(const std::string& text, int window);

// Writes object to path: the header, the comment asked for ("Enter Object
// Description or Comment"; none when empty or cancelled) and its section. 1
// when written, 0 when the file could not be written.
int exportGObjectFile(const GObject& object, bool mapWindow, const std::string& path);

// Reads the objects of a file into window; 0 also for a missing file and,
// after a message, for a file of another version.
int importGObjectFile(const std::string& path, int window);

}  // namespace qel
