#pragma once
// The two stamps of the program's plots: the application name written
// upwards beside the lower right corner of a viewport, and the collection
// stamp (who plotted what and when) at the lower corner of the page. Both
// draw on the painter and write their PostScript object into the stream;
// either may be null.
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
  bool landscape = false;      // orientation of the PostScript page
  float magnify = 1.0f;        // default scale of the orientation / the page's current scale
};

// The application name at a quarter of size (points) right of the viewport,
// from its bottom upwards, in size points and colour index colour.
void writePSStamp(QPainter* p, PostScriptStream* ps, const char* appName, float size, int colour);

// Nothing when show is 0. The texts' backslashes become '/'.
void writePSCollectionStamp(QPainter* p, PostScriptStream* ps, const CollectionStamp& stamp, int show);

// Where the PostScript collection stamp's text lies on the page of 30 x 21
// cm at the orientation's default scale (cm, y up), for text sizes times
// fontFactor; widths are estimated generously from the character counts,
// since the printer's font metrics are not at hand.
struct StampExtent {
  float left = 0, bottom = 0, right = 0, top = 0;
};
StampExtent collectionStampExtent(const CollectionStamp& stamp, float fontFactor);

}  // namespace qel
