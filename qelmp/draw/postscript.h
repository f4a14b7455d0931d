#pragma once
// PostScript primitives of the canvas's drawing layer and the palette load.
// The PostScript stream is the library's writer (bromlet::PostScriptFile);
// a null stream means screen only. The colour table and the user system are
// written by the library's PSPalette and PSUsrSys.
#include <memory>

#include "bromlet/postscript.h"

namespace qel {

// The PostScript stream of the drawing operations: the library's writer
// under a type of the drawing layer's own, so that the layer's operations are
// chosen over the library's of the same name.
class PostScriptStream : public bromlet::PostScriptFile {
 public:
  using bromlet::PostScriptFile::PostScriptFile;
};
using bromlet::PSPalette;
using bromlet::PSUsrSys;

// Opens a PostScript document at path: the header line ("%!PS-Adobe-3.0",
// with " EPSF-3.0" when eps is set), textBefore, the preamble file line by
// line, textAfter. Null, after a message box captioned "Opening PostScript
// file ...", when the preamble (if given) does not exist or the file cannot be
// created. The document replaces an existing file only when closed complete.
std::unique_ptr<PostScriptStream> PSOpenFile(const char* path, const char* preamble, const char* textBefore,
                                           const char* textAfter, int eps);

// Writes colour index as the current colour, "<r> setgray" for greys, else
// "<r> <g> <b> S" (bytes / 256), every time: the writers around it change
// colours in ways the stream does not follow (procedures, gsave/grestore).
void PSSetColor(PostScriptStream* ps, int index);

// Text height of the prolog's SetMyFont in page units per point of size,
// times the document's font factor (mFS.sizeFactor).
inline constexpr float kPostScriptTextPerPoint = 0.04f;

// PostScript names of the line widths 0..5 ("very_thin_line" ..
// "extra_thick_line") and line styles 0..4 (the two dash-dot styles print
// as dashed and dotted lines); indices outside are held at the ends.
const char* psLineWidthName(int index);
const char* psLineStyleName(int index);

// Loads a palette file into Vcolor and records its name and entry count in
// mCGS; nothing when path is the palette loaded already. A file that cannot
// be opened gives the built-in palette, named "DUMMY".
void LoadPaletteFile(const char* path);

}  // namespace qel
