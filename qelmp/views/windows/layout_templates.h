#pragma once
// The layout templates of the View menu ("STATION 2 Win" .. "SURFACE 12
// Win"): a fixed window set of one view mode.
#include "qelmp/common/menucommand.h"
#include "qelmp/views/redraw/redraw_request.h"

namespace qel {

class PickedStations;
class RCollection;
struct ViewModel;

inline constexpr int kFirstLayoutTemplate = cmd::TemplateStation2;
inline constexpr int kLastLayoutTemplate = cmd::TemplateSurface12;

// The view mode a template shows; -2 for an id outside the templates.
int layoutTemplateMode(int id);

// Resets the window sets (the map's domain stays), names the configuration
// after the collection and the template, and lays out the template's
// windows in their mode. Returns what is to be drawn: the map and the
// windows whose variables changed.
[[nodiscard]] RedrawRequest applyLayoutTemplate(ViewModel& model, RCollection& collection, PickedStations& picked,
                                               int id, int currentMode);

}  // namespace qel
