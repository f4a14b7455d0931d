/*
 * Lets the user choose a printer in Qt's print dialog and returns a surface that owns it. A
 * cancelled dialog and a surface that does not become active end alike, with a warning and a null
 * result.
 */
#include "bromlet/printer.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "bromlet/draw/raster_surface.h"
#include "platform/latin1.h"
#include "platform/prompter.h"

namespace bromlet {

std::unique_ptr<RasterSurface> GetPrinterDC(int16_t orientation, char* deviceName) {
  auto printer = std::make_unique<QPrinter>();
  bool accepted = false;
  {
    QPrintDialog dialog(printer.get());
    accepted = qel::platform::prompter().runDialog(dialog) == 1;
  }
  std::unique_ptr<RasterSurface> surface;
  if (accepted) {
    if (deviceName) {
      // deviceName needs room for 33 bytes: at most 32 characters and the terminating zero.
      std::snprintf(deviceName, 33, "%.32s", qel::platform::fromQString(printer->printerName()).c_str());
    }
    // Set after the dialog, so the caller's orientation replaces one chosen there.
    printer->setPageOrientation(orientation == kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    surface = std::make_unique<RasterSurface>(std::move(printer));
    if (!surface->isActive()) surface.reset();
  }
  if (!surface) {
    qel::platform::showMessage(qel::platform::MessageIcon::Warning, "Abort Printing ...",
                               "Could not obtain a Printer device context!");
  }
  return surface;
}

}  // namespace bromlet
