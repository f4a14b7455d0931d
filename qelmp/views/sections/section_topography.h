#pragma once
// The bottom under a section: a closed polygon of (section coordinate, depth
// in m) that follows the sea floor, sampled from the ETOPO grid along the
// spine or taken from the depths of the section's stations, and reaches
// down to 20000 m beyond both ends.
#include <functional>
#include <string>
#include <vector>

namespace qel {

class CollectionHost;
class PickedStations;
class RunStatus;
struct SectionDefinition;

inline constexpr int kMaxBottomSamples = 5000;  // ETOPO samples gathered along one spine
inline constexpr float kBottomPolygonFloor = 20000.0f;

struct BottomPoint {
  float coordinate = 0.0f;
  float depth = 0.0f;
};

// Samples of the grid file along the spine: about 250 steps of whole grid
// cells over the spine's dominant extent; sampled is told after every 20th
// sample of a segment (segment, sample, samples of the segment). False,
// with the section's source turned to station depths, when the grid cannot
// be opened.
bool sampleEtopoAlongSpine(SectionDefinition& section, const std::string& gridPath, std::vector<BottomPoint>& samples,
                           const std::function<void(int, int, int)>& sampled);

// At most 490 inner samples kept evenly, with the first and the last.
std::vector<BottomPoint> thinBottomSamples(const std::vector<BottomPoint>& samples);

// The section stations' bottom depths, every (count div 490 + 1)-th station.
std::vector<BottomPoint> stationBottomSamples(PickedStations& sectionStations);

// Closes the profile below itself into section.topographyX/Y; the number of
// polygon points (0 for fewer than two profile points).
int closeBottomPolygon(SectionDefinition& section, const std::vector<BottomPoint>& profile);

// The bottom polygon of a section set up (sectionReady) in the SECTION view
// mode of run from its bathymetry source (gridPath: the ETOPO grid, or the bottom
// depths of the section's stations), with the progress display; the number
// of points, 0 for none.
int buildSectionTopography(SectionDefinition& section, CollectionHost& host, RunStatus& run,
                           PickedStations& sectionStations, bool sectionReady, const std::string& gridPath);

}  // namespace qel
