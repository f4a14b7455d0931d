#pragma once
// The station map's domain: checked and stored, with the collection's
// selection criteria following it; the Full Domain, Global Map and Define
// As Full Domain commands.
namespace qel {

class RCollection;
struct ViewModel;

// Orders and bounds the domain and stores it with its centre longitude;
// 1 when it changed, and the map is then to be drawn anew.
int clampMapDomain(ViewModel& model, RCollection& collection, float lonMin, float latMin, float lonMax, float latMax);
// The full domain (or the global map where the projection cannot show it); 1 when changed.
int setFullDomain(ViewModel& model, RCollection& collection);
// The whole globe the projection shows around its centre; 1 when changed.
int setGlobalMap(ViewModel& model, RCollection& collection);
// The current domain becomes the full domain.
void defineAsFullDomain(ViewModel& model);
// Orders and bounds the stored domain as clampMapDomain does, keeping the
// map's centre, and lets the collection's selection follow it.
void settleMapDomain(ViewModel& model, RCollection& collection);

// Replaces a rectangle x0..x1, y0..y1 in projected map coordinates of the
// current projection by the longitude minimum and maximum (x0, x1) and the
// latitude minimum and maximum (y0, y1) that it covers, sampled along its
// edges; a polar rectangle holding the pole spans every longitude around
// the centre and reaches the pole.
void projectedRectToLonLat(float* x0, float* x1, float* y0, float* y1);

}  // namespace qel
