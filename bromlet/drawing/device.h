#pragma once
// The device a drawing routine draws on: a screen surface (or none) and a
// PostScript stream (or none), written at the same time. Each drawing
// routine is written once against it; the library's raster surface and the
// main program's canvas are its two back ends. They differ in how they put
// lines, marks and text on their surface, and in the conventions their
// PostScript text follows (Conventions below).
//
// Nothing here is exported from the shared library: the routines are
// reached through the library's own entry points (RasterSurface*) and the
// canvas's (QPainter*), which build the device and call them.
#include <string>
#include <vector>

namespace bromlet {

class PostScriptFile;
struct ContourLevel;
struct PlanePoint;
struct TextExtent;

namespace [[gnu::visibility("hidden")]] drawing {

struct Pixel {
  int x = 0, y = 0;
};

// Where the two back ends' drawing differs in behaviour, not in technique.
struct Conventions {
  // The library's PostScript writer is told of every line width, font and
  // colour the text sets, writes a state line only where it changes, and
  // forgets a colour set inside gsave/grestore; the canvas writes each
  // command as it stands and every colour anew.
  bool psKeepsState = true;
  // The library strokes the map outline at full resolution before clipping
  // to it; the canvas strokes the (on small screens coarser) outline it
  // clips to.
  bool strokesClipOutline = false;
  // The canvas's map frame makes its font size the default label size and
  // clears the text-frame flag, as its callers rely on; the library's frame
  // leaves both alone.
  bool mapFrameSetsTextState = false;
  // The canvas writes a colour of a shaded field equal to the one written
  // last as the short "g"; the library writes every colour.
  bool psShortColourRepeats = false;
  // The canvas draws a field's contour labels first and its lines after
  // them, all in one "ContourField" PostScript object; the library draws the
  // lines first and the labels after them, the labels in a gsave of their own.
  bool contourLabelsFirst = false;
  // A dot's radius is this factor of its size in pixels, truncated by the
  // library and rounded as labels are (bromlet::roundf) by the canvas.
  double dotRadiusFactor = 0.51;
  bool dotRadiusRounded = false;
  // The library's polygons hold at most its point buffer's points; the
  // canvas draws every point (symbol-set lines and clicked polygons are longer).
  bool polyHeldToPointBuffer = true;
  // The canvas's viewport clip takes in the viewport's bottom pixel row; the
  // library's stops above it.
  bool viewportClipHasBottomRow = false;

  // The viewport frame, the map-frame bars, the colour bar and map layers.
  // The canvas draws a viewport frame that would be one pixel wide with a
  // second ring outside it; the library leaves it one pixel wide.
  bool viewportFrameAtLeastTwoPixels = false;
  // The canvas's top, left and right map-frame bars end a pixel short of the
  // library's outside the viewport (its bar rectangles cover a pixel more).
  bool mapBarsNarrowerOutside = false;
  // The canvas measures a colour-bar band down from the next band's boundary
  // (and the triangles' apex) in single precision; the library up from the
  // band's own boundary in double precision.
  bool colourBarRowsFromBandTops = false;
  // Colour-bar labels are this factor of the font size, at least the
  // smallest size in points: 0.85 and 5.5 on the canvas, 0.8 and 7 in the library.
  float colourBarLabelFactor = 0.8f;
  float colourBarSmallestLabel = 7.0f;
  // The canvas writes a colour-bar label within 1e-5 label spacings of zero
  // as 0; the library writes the value as computed.
  bool colourBarZeroSnapped = false;
  // The canvas works out which layer-file points lie on the visible side of
  // an oblique orthographic map, and their PostScript grid positions, in
  // single precision; the library in double precision.
  bool mapLayerInSinglePrecision = false;
  // The canvas writes a layer record's outline line of one point to
  // PostScript as a stroked path; the library writes lines of two points and more.
  bool psOnePointLayerLines = false;
};

// Where the two back ends lay out text and axes differently.
struct TextConventions {
  // The canvas's label offset below the x axis is 1.25 times its ticks'
  // length; the library's is the ticks' length.
  bool longXLabelOffset = false;
  // The canvas places the y title 1.95 label offsets plus the largest label
  // extent (width of level labels, box height of turned ones) left of the
  // axis; the library by the longest label's characters in text units.
  bool yTitleByLabelExtent = false;
  // The canvas makes the thick ticks of both axes as wide as the x scale
  // gives; the library each by its own axis's scale.
  bool thickTicksByXScale = false;
  // The canvas moves a map label that would start left of the drawing's
  // first pixel right until it starts there, so no character is lost.
  bool mapLabelsKeptOnDrawing = false;
  // The canvas draws ticks and axis lines with the pen of line-width index
  // 0; the library with the state's line width in pixels.
  bool axisPenOfWidthIndex0 = false;

  // Text layout.
  // The canvas lays a text out unturned about its anchor (the baseline 0.244
  // character heights above the box's bottom, italic text starting 0.4
  // margins in) and turns its painter about the anchor; the library turns
  // its fonts and the box with them (baseline and italic start after
  // placeTextBox).
  bool painterTurnsText = false;
  // Sub- and superscripts are this factor of the size, a superscript raised
  // by superscriptRise line heights: the library's 0.7 and 0.4, the
  // canvas's 0.65 and 0.35.
  float scriptSize = 0.7f;
  float superscriptRise = 0.4f;
  // The canvas's line height is 1.2 character heights; the library's
  // 1 + dli.lineExtra of them.
  bool fixedLineHeight = false;
  // The library keeps a text's character extents in the point buffer Vfp,
  // so a text holds at most kPointBufferPoints characters (none without the
  // buffer); the canvas keeps a list of its own.
  bool extentsInPointBuffer = true;
  // On the canvas font kind 3 is the PostScript font's face; the library
  // knows kinds 1 and 2 only.
  bool psFontKind = false;
  // The canvas records a font in the drawing state with no painter to
  // select it into; the library without a surface records nothing.
  bool fontStateWithoutSurface = false;
};

class Device {
 public:
  Device(PostScriptFile* ps, Conventions conventions) : ps_(ps), conventions_(conventions) {}
  virtual ~Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  PostScriptFile* ps() const { return ps_; }
  const Conventions& conventions() const { return conventions_; }
  // Whether there is a surface to draw on.
  virtual bool onScreen() const = 0;

  // Drawing state. The colour index becomes current whether or not there is
  // a surface; the others act on the surface only.
  virtual void setColour(int index) = 0;
  virtual void setFill(int fill) = 0;
  virtual void clipToViewport(int on) = 0;
  virtual void setLabelOrigin(int lorg) = 0;
  // Clips the surface to the inside of the pixel outline (odd-even rule).
  virtual void clipToOutline(const std::vector<Pixel>& outline) = 0;

  // A line through n projected user points (left unchanged) in the current
  // colour, of the pixel width of line-width index widthIndex.
  virtual void strokeLine(float* x, float* y, int n, int widthIndex) = 0;
  // A one-pixel pen of the current colour for the pixel lines and marks
  // drawn until endThinPen.
  virtual void beginThinPen() = 0;
  virtual void endThinPen() = 0;
  virtual void polyline(const std::vector<Pixel>& points) = 0;
  // A filled square mark round the centre, about side pixels a side.
  virtual void mark(Pixel centre, int side) = 0;
  // Cells of a field in the current colour, between beginCells and
  // endCells: the pixel columns left..right and rows top..bottom, each edge
  // shared with the neighbouring cell, less what the back end's fill leaves out.
  virtual void beginCells() = 0;
  virtual void fillCell(int left, int top, int right, int bottom) = 0;
  virtual void endCells() = 0;
  // Text at user point (x, y) with the current label origin.
  virtual void text(const char* text, float x, float y, float angle, float size) = 0;

  // The path of n user points (left unchanged) in PostScript, neither
  // stroked nor filled.
  virtual void psPath(float* x, float* y, int n) = 0;
  // PostScript state commands, after the back end's conventions.
  void psColour(int index);
  void psLineWidth(const char* name);
  void psFont(float size);
  // The colour set inside a gsave ended with its grestore.
  void psColourEnded();

  // Contours.
  // The extent in pixels of a contour label's text of size points, in the
  // font the back end draws (and, on the canvas, prints) it in.
  virtual TextExtent contourLabelExtent(const std::string& text, int size) = 0;
  // The pen of a level's lines on the surface between beginContourLevel and
  // endContourLevel; contourPiece draws a piece of line with the pen current.
  virtual void beginContourLevel(const ContourLevel& level) = 0;
  virtual void endContourLevel() = 0;
  virtual void contourPiece(const std::vector<PlanePoint>& plane) = 0;
  // The PostScript name of line style index style.
  virtual const char* psLineStyleName(int style) const = 0;
  // Text and axes.
  // Records a user system the back end's way: the canvas shrinks it onto
  // the printed page and leaves its lengths unscaled.
  virtual void setUpUserSystem(float xMin, float xMax, float xLength, float xOffset, float yMin, float yMax,
                               float yLength, float yOffset) = 0;
  // The default label size in points of the viewport of the user system
  // set up last, xLength by yLength page units as its caller gave them:
  // each back end sizes labels by its own formula for its page.
  virtual float defaultLabelSize(float xLength, float yLength) const = 0;
  virtual const TextConventions& textConventions() const = 0;
  // Selects the label font at the default size and gives the pixel unit an
  // axis is laid out in: the library's is the height of "H", the canvas's
  // 1.25 times the width of "W".
  virtual double axisTextUnit() = 0;
  // Lays out text at user point (x, y) with the current label origin into
  // the text layout dli, drawing nothing.
  virtual void measureText(const char* text, float x, float y, float size) = 0;
  // A solid pen of the current colour, width pixels wide, for the pixel
  // lines drawn until endPen.
  virtual void beginPen(int width) = 0;
  virtual void endPen() = 0;

  // A piece of a map-frame bar, outlined in the current colour with a pen of
  // one pixel and filled white or in that colour: the columns left..right
  // and rows top..bottom in the back end's rectangle convention.
  virtual void mapBarBox(int left, int top, int right, int bottom, bool white) = 0;
  // The columns left..right - 1 and rows top..bottom - 1 in the current colour.
  virtual void fillBox(int left, int top, int right, int bottom) = 0;
  // The polygon through the corners filled and outlined one pixel wide in
  // the current colour.
  virtual void fillPolygon(const std::vector<Pixel>& corners) = 0;

  // Map layers.
  // The painter state of a layer file's records, between beginLayer and
  // endLayer: the current colour, line style and width.
  virtual void beginLayer() = 0;
  virtual void endLayer() = 0;
  // A record's n projected user points filled, outlined one pixel wide.
  virtual void fillLayerPolygon(float* x, float* y, int n) = 0;
  // A record's outline line through n projected user points.
  virtual void strokeLayerLine(float* x, float* y, int n) = 0;
  // The path of n user points in PostScript, filled ("Fill") or else stroked.
  virtual void psPathDrawn(float* x, float* y, int n, bool fill) = 0;

  // Symbols.
  // A solid pen of mCGS.lineWidth pixels in the current colour and, for
  // closed figures, a brush of that colour when mCGS.doFill is set (hollow
  // otherwise), for the figures drawn until endSymbols.
  virtual void beginSymbols(bool closed) = 0;
  virtual void endSymbols() = 0;
  // The pixels of the line from a to b, b left out.
  virtual void symbolLine(Pixel a, Pixel b) = 0;
  // The closed figure through the corners, the first repeated at the end.
  virtual void symbolPolygon(const std::vector<Pixel>& corners) = 0;
  // The ellipse in the box of columns left..right - 1 and rows top..bottom - 1.
  virtual void symbolEllipse(int left, int top, int right, int bottom) = 0;
  // The one pixel.
  virtual void symbolPoint(Pixel p) = 0;

  // Text (text.h).
  // Selects the font of kind with the face at size, turned angle tenths of
  // a degree where the back end turns its fonts.
  virtual void selectFont(int kind, float size, int angle, const char* face) = 0;
  // The back end's own alignment for a label origin, where it keeps one.
  virtual void alignText(int lorg) = 0;
  // The character height of the current font in pixels.
  virtual double fontCharHeight() = 0;
  // The extent of the character in the current font.
  virtual TextExtent charExtent(char c) = 0;
  // The margin of a text of size: the width of an "I".
  virtual double textMargin(float size) = 0;
  // The character with the current font, its box's bottom left at (x, y).
  virtual void drawChar(char c, int x, int y) = 0;
  // Brackets a text from before its measuring pass to after its frame; a
  // back end that turns the layout turns it about the anchor pixel
  // (px, py) by angle degrees in turnText.
  virtual void beginText() = 0;
  virtual void turnText(int px, int py, float angle) = 0;
  virtual void endText() = 0;
  // The text box filled blank (white), or in the current colour; its
  // outline of width pixels in the current colour.
  virtual void fillTextBoxBlank() = 0;
  virtual void fillTextBox() = 0;
  virtual void outlineTextBox(int width) = 0;
  // The characters drawn until endText take the current colour.
  virtual void textInCurrentColour() = 0;

  // Polylines, curves and arrows; the viewport clip and the fill state.
  // The pixel columns left..right - 1 and rows top..bottom - 1 as the clip.
  virtual void clipToRect(int left, int top, int right, int bottom) = 0;
  // The clip of the whole drawing area: the library clips to its back
  // buffer's extent, the canvas lifts its painter's clip.
  virtual void liftClip() = 0;
  // An opaque (else transparent) background behind the lines and text drawn.
  virtual void setOpaqueBackground(bool opaque) = 0;
  // The figure through the pixel points with the pen and brush the surface
  // holds: filled (odd-even rule) and/or outlined.
  virtual void poly(const std::vector<Pixel>& points, bool fill, bool outline) = 0;
  // A solid pen of the current colour, width pixels wide, for the lines
  // drawn until endLinePen; the canvas's is antialiased with round joins.
  virtual void beginLinePen(int width) = 0;
  virtual void endLinePen() = 0;
  // The line from a to b with the pen the surface holds.
  virtual void segment(Pixel a, Pixel b) = 0;
  // The line through the points with the pen the surface holds.
  virtual void connectedLine(const std::vector<Pixel>& points) = 0;
  // The PostScript name of line-width index index.
  virtual const char* psLineWidthName(int index) const = 0;
  // A line-width command after the back end's conventions: written where the
  // width changes (library) or every time (canvas).
  void psSetLineWidth(const char* name);

 private:
  PostScriptFile* ps_;
  Conventions conventions_;
};

}  // namespace drawing
}  // namespace bromlet
