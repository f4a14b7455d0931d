// Export Plot Values and Define as Reference: the values of the windows as
// drawn, written beside the layout.
#include <string>

#include "qelmp/common/run_status.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/painter/data_window_painter.h"
#include "qelmp/views/plotvalues/plot_value_context.h"
#include "qelmp/views/plotvalues/plot_value_export.h"
#include "qelmp/views/sections/section_controller.h"
#include "qelmp/views/views.h"

namespace qel {

// The run state stays but while a gridding runs (with its progress):
// nothing else is drawn, and the windows keep the current station while
// the export asks and tells what it wrote.
void RAppWindow::expOA(int reference, int gridding) {
  if (!layoutOutput_) return;
  const std::string savedText = session_.runStatus.statusText();
  session_.runStatus.setStatusText("Exporting Plot Values ...");
  PlotValueContext context{views_->dataWindows().windowOutput(), session_.paths.localDir,
                           session_.paths.programDir + "PSGraph.ps", layoutOutput_->windowRect(-1), this};
  context.output.pageOffsetX = context.output.pageOffsetY = 0.0f;
  context.sectionReady = views_->sections().ready();
  std::string dir;
  runPlotValueExport(context, reference, gridding, dir);
  repaintCanvas();
  session_.runStatus.setStatusText(savedText);
}

}  // namespace qel
