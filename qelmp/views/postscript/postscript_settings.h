#pragma once
// The page options of the PostScript documents of the canvas, kept for the
// whole run: the user's choices in the PostScript settings dialog, and the
// page placement (origin and scale) of the document being written.
namespace qel {

// Where the canvas lies on the page.
struct PagePlacement {
  float xOrigin = 4.0f;  // cm, page offset of the canvas origin
  float yOrigin = 15.0f;
  float scale = 0.6f;  // size factor of the canvas on the page
};

struct PostScriptSettings {
  int fitToPage = 1;           // the written region fills the printable area
  int showMap = 1;             // the station map window is written
  int showCollectionInfo = 1;  // the collection stamp is written
  int landscape = 0;           // 0 portrait, 1 landscape
  PagePlacement page;          // of the document written last
};

// Origin and scale of an orientation.
PagePlacement defaultPagePlacement(int landscape);

// The printable page area in points: left, top, right, bottom.
struct PageArea {
  int left, top, right, bottom;
};
PageArea printablePageArea(int landscape);

PostScriptSettings& postScriptSettings();
// The start values again (tests).
void resetPostScriptSettings();

}  // namespace qel
