#pragma once
// Export Plot Values and Define as Reference: per drawn window of the view
// mode its data points, gridding axes, estimated field and axis layout in an
// export directory named by the user, with the control file of the external
// gridding, the plotting script and the PostScript pieces of the map.
#include <string>

#include "qelmp/views/plotvalues/plot_value_context.h"

namespace qel {

struct WindowSettings;

// Asks for the identifier and makes the directory ready (its old files
// deleted after the question); writes ExportID.txt and, for an export, the
// map and section overlays and run.bat. 0 when the command may go on, 1
// when cancelled, declined or ExportID.txt could not be created.
int exportPlotValues(PlotValueContext& context, std::string& dir, std::string& id, int reference,
                     int& includeMissingZ);

// dir/name.oai: x y of every sample of the picked stations.
void exportStationWindowPoints(PlotValueContext& context, const std::string& dir, const std::string& name,
                               const WindowSettings& window);
// The set files of a SCATTER, SECTION or SURFACE window (the field gridded
// when the window is gridded and gridding is set); 0 when no set could be
// allocated.
int exportScatterWindowField(PlotValueContext& context, const std::string& dir, const std::string& name,
                             const WindowSettings& window, int gridding, int includeMissingZ);
int exportSectionWindowField(PlotValueContext& context, const std::string& dir, const std::string& name,
                             const WindowSettings& window, int gridding, int includeMissingZ);
int exportSurfaceWindowField(PlotValueContext& context, const std::string& dir, const std::string& name,
                             const WindowSettings& window, int gridding, int includeMissingZ);

// The command: exportPlotValues, then every drawn window of the view mode,
// objans.inp and plot.vsu. dir receives the export directory; 1 when
// written, 0 when the user cancelled or nothing could be written.
int runPlotValueExport(PlotValueContext& context, int reference, int gridding, std::string& dir);

}  // namespace qel
