#pragma once
// The two stamps of the program's plots: the application name written
// upwards beside the lower right corner of a viewport, and the collection
// stamp (who plotted what and when) at the lower corner of the page, or in
// a document right below what it draws. Both draw on the painter and write
// their PostScript object into the stream; either may be null.
#include <string>

#include "qelmp/draw/postscript.h"

class QPainter;

namespace qel {

struct CollectionStamp {
  std::string userLine;        // login name, two blanks, "MMM/dd/yyyy hh:mm:ss"
  std::string programLabel;    // "qel" + the first word of the version text
  std::string collectionPath;  // directory and name of the collection
  std::string configFile;      // "<configuration>.cfg"
  std::string sectionFile;     // "<section>.sec" in the SECTION view mode, else empty
  // Where the PostScript stamp lies, in cm of the page system it is written
  // in (y up; the orientation's default scale): the right edge of the
  // program label, where the file names begin; the right edge of the user
  // line; the top of the program label, the other lines standing 0.08 cm
  // higher. The foot of a portrait page unless placed otherwise.
  float labelRight = 3.5f;
  float userRight = 28.0f;
  float labelTop = 1.75f;
  float magnify = 1.0f;  // default scale of the orientation / the page's current scale
};

// The application name at a quarter of size (points) right of the viewport,
// from its bottom upwards, in size points and colour index colour.
void writePSStamp(QPainter* p, PostScriptStream* ps, const char* appName, float size, int colour);

// Nothing when show is 0. The texts' backslashes become '/'.
void writePSCollectionStamp(QPainter* p, PostScriptStream* ps, const CollectionStamp& stamp, int show);

// The PostScript stamp at the foot of the page of an orientation.
void placeStampAtPageFoot(CollectionStamp& stamp, bool landscape);
// The PostScript stamp's lines side by side from left (cm of its page
// system), the top of the highest at top: the program label, the file
// names after it, the user line ending at right, or after the file names
// where they reach beyond that; text sizes times fontFactor.
void placeCollectionStamp(CollectionStamp& stamp, float left, float right, float top, float fontFactor);

// The boxes of the PostScript stamp's lines together, in cm of its page
// system (y up), for text sizes times fontFactor: widths from the metrics
// of the document's text font.
struct StampExtent {
  float left = 0, bottom = 0, right = 0, top = 0;
};
StampExtent collectionStampExtent(const CollectionStamp& stamp, float fontFactor);

}  // namespace qel
