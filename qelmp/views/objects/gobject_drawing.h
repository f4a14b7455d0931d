#pragma once
// Graphics objects on the canvas and in the PostScript document, and their
// erasing. A painter draws on the canvas image, a stream writes PostScript;
// either may be null. An object drawn after the data of its window (iOrder
// 1) saves the canvas pixels under its outline first, so that it can be
// erased again (dragged, edited, deleted) without replotting the window.
#include <string>

#include "qelmp/draw/postscript.h"
#include "qelmp/views/model/gobjects.h"
#include "qelmp/views/objects/gobject_scene.h"

class QPainter;

namespace qel {

// The palette an object's colours refer to: "Qel.pal" on the canvas, the
// map's on the station map, its window's on a data window.
std::string gobjectPaletteName(const GObject& object, const ViewModel& model, int viewMode);

// The user system of the object's coordinate window, and the palette of its
// parent window loaded.
void selectGObjectWindow(const GObject& object, const GObjectScene& scene);

// Draws one object in the current user system; drawn = 1 with a painter.
void drawGObject(QPainter* p, PostScriptStream* ps, GObject& object, const GObjectScene& scene);
// The whole drawing of one object: its window selected, then (painter,
// saveFlag, not printing) the old picture erased, the outline computed and
// the background saved, then drawGObject.
void renderGObject(QPainter* p, PostScriptStream* ps, GObject& object, int saveFlag, const GObjectScene& scene);

// Puts the saved pixels back when the object is drawn, and forgets them.
void eraseGObject(QPainter* p, GObject& object);
// Every object of a parent window and drawing order, last first.
void eraseWindowGObjects(QPainter* p, int window, int order);
// Every object, last first.
void eraseAllGObjects(QPainter* p);
// Whether the table holds an object of a parent window and drawing order.
bool hasWindowGObjects(int window, int order);
// The objects of a parent window and drawing order in table order (erased
// first on the screen).
void drawWindowGObjects(QPainter* p, PostScriptStream* ps, int window, int order, int saveFlag,
                        const GObjectScene& scene);
// Every window's objects of a drawing order: data windows, the map, the canvas.
void drawAllGObjects(QPainter* p, PostScriptStream* ps, int order, int saveFlag, const GObjectScene& scene);

// Every object forgets its saved pixels without putting them back: the
// canvas under them was cleared.
void forgetGObjectBackgrounds();

// Deletion, restoring the saved background when restore is set and a
// painter is given: 1 when deleted, 0 for an index outside the table.
int deleteGObject(QPainter* p, int index, int restore);
// Every object, last first (backgrounds come back in the reverse order of
// drawing); the number deleted.
int deleteAllGObjects(QPainter* p, int restore);
// The automatic objects of a parent window (-1: of every window), last first.
int deleteAutoGObjects(QPainter* p, int window, int restore);

}  // namespace qel
