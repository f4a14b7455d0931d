#pragma once
// The PostScript writer. Every drawing operation that can write PostScript
// writes plain text into one open output file, in user coordinates, calling
// procedures that the preamble file (installed as "PSGraph.ps") defines:
// UsrSys and SetupUsrSys (the eight values of SetupUsrSys), np, M, L, R, RL,
// Fill, S (red green blue), C and G and T (colour-table index), SetMyFont
// (size), showstring ((text) x y), lorg, xdef, mean, dotr, rotatedText,
// dousrclip, E, the variables fill?, stroke?, usrrot?, frame?, BeginPlot,
// EndPlot, the line widths of szPSlWidth, the line styles of szPSlStyle and
// the symbols of szPSsymbName (x y size name).
//
// The output handle is a PostScriptFile made by PSOpenFile (null: no
// PostScript). It keeps the current line width, line style, colour and font
// and writes a state command only when it changes what is current; gsave and
// grestore keep that record in step with the interpreter's. Each drawing
// operation encloses what it writes in "%%PS-OBJECT: <name> begin" and
// "%%PS-OBJECT: <name> end" comment lines.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bromlet/text_output.h"

namespace bromlet {

class RasterSurface;

class PostScriptFile {
 public:
  // Creates the file at path; it replaces an existing file only when closed
  // complete. good() is false when it could not be created.
  explicit PostScriptFile(const std::string& path);
  // Closes the file (as close()).
  ~PostScriptFile();
  PostScriptFile(const PostScriptFile&) = delete;
  PostScriptFile& operator=(const PostScriptFile&) = delete;

  bool good() const { return out_.good(); }
  // Why what stands at path was refused; empty when nothing was.
  std::string refusal() const { return out_.refusal(); }
  // Text as it stands; numbers in it are formatted by the caller in the C
  // numeric conventions (qel::platform::cformat).
  void write(std::string_view text);

  // State commands, each written as a line of its own unless it is current.
  void lineWidth(const char* name);  // a name of szPSlWidth
  void lineStyle(const char* name);  // a name of szPSlStyle
  void colour(const std::string& command);  // "0.5 setgray", "1 0 0 S", "12 C"
  void font(float size);                    // "<size> SetMyFont"
  // Forgets the current colour after a procedure that sets colours itself.
  void forgetColour();
  // Forgets all of the current state after text written as it stands set
  // some of it.
  void forgetState();
  void gsave();     // writes "gsave "
  void grestore();  // writes "grestore "

  // Writes the file into place; false when anything could not be written
  // (the file at path is then left as it was).
  bool close();
  // Drops what was written; the file at path is left as it was.
  void discard();

 private:
  struct State {
    std::string lineWidth, lineStyle, colour, font;
  };
  void setState(std::string State::*slot, const std::string& command);

  TextOutput out_;
  bool closed_ = false;
  State state_;
  std::vector<State> saved_;
};

// --- Computations (core) ---------------------------------------------------

// Opens a PostScript file: "%!PS-Adobe-3.0 EPSF-3.0\n" (eps) or
// "%!PS-Adobe-3.0\n", header1, the preamble file verbatim, header2. Null,
// after a message box captioned "Opening PostScript File", when the preamble
// (if a path is given) does not exist or the file cannot be created.
std::unique_ptr<PostScriptFile> PSOpenFile(const char* name, const char* preamble, const char* header1,
                                           const char* header2, int eps);

// The message texts of a PostScript document's opening; each caller keeps
// its own wording.
struct PostScriptOpenTexts {
  const char* caption;
  const char* preambleMissing;  // after "PS-Preamble <path>"
  const char* notOpened;        // before the file's path
};
// Whether the preamble (when a path is given) exists; told otherwise.
bool postScriptPreambleFound(const char* preamble, const PostScriptOpenTexts& texts);
// Writes the document's head into ps as PSOpenFile tells; false, with ps
// discarded and the user told, when ps could not be created at name.
bool beginPostScriptDocument(PostScriptFile& ps, const char* name, const char* preamble, const char* header1,
                             const char* header2, int eps, const PostScriptOpenTexts& texts);
// The one opener of PostScript documents, of the writer type File.
template <class File>
std::unique_ptr<File> openPostScriptDocument(const char* name, const char* preamble, const char* header1,
                                             const char* header2, int eps, const PostScriptOpenTexts& texts) {
  if (!postScriptPreambleFound(preamble, texts)) return nullptr;
  auto ps = std::make_unique<File>(name ? name : "");
  if (!beginPostScriptDocument(*ps, name, preamble, header1, header2, eps, texts)) return nullptr;
  return ps;
}
// prefix, then the eight values and "UsrSys".
void PSUsrSys(PostScriptFile* ps, const char* prefix, float xmin, float xmax, float xlen, float xoff, float ymin,
              float ymax, float ylen, float yoff);
// The colour of table entry index: "<r> setgray" for greys, else "<r> <g> <b> S"
// (bytes / 256). Nothing for an index outside the table.
void PSSetColor(PostScriptFile* ps, int index);
// The ColorTable block: arrays red, gre and blu of the loaded entries (bytes / 255).
void PSPalette(PostScriptFile* ps);
// A run of n pixels of one colour value: "r g b c" for one, "n r g b C" for more.
void PSOutPix(PostScriptFile* ps, int n, uint32_t color);
// Replaces, in place and within capacity bytes, the characters a, A, o, O,
// u, U with dieresis by ~"a ... ~"U, the degree sign by \312 and sharp s by
// \373; backslashes and parentheses are escaped first, so that the text can
// stand between parentheses as a PostScript string.
void MkePSString(char* text, int capacity);

// Writes a page of (width + 1) x (height + 1) coloured cells, pixel(x, y)
// giving the colour value of each (PSDumpScreen's file without the status
// display); false when the file could not be opened or, after the message
// "Could not write " + name, not be written.
bool writePixelDump(const char* name, const char* preamble, int width, int height,
                    const std::function<uint32_t(int, int)>& pixel);

// --- Back end ----------------------------------------------------------------

// The back buffer (Vbmp_size_cx x Vbmp_size_cy) of the device as a page of
// coloured cells, with "Dumping screen to PostScript file ..." in the status
// bar meanwhile.
void PSDumpScreen(RasterSurface* hdc, const char* name, const char* preamble);

}  // namespace bromlet
