// Print, Save As and the batch graphics export: the layout is drawn once
// more for the printer or into a fresh picture instead of copying the
// screen, with every piece of drawing state it changes saved and put back,
// so that the screen plot stays as it was.
#include <QBuffer>
#include <QByteArray>
#include <QDialog>
#include <QFileInfo>
#include <QIODevice>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/cnumeric.h"
#include "platform/output_file.h"
#include "platform/latin1.h"
#include "platform/prompter.h"
#include "qelmp/common/runstate.h"
#include "qelmp/draw/canvas.h"
#include "qelmp/draw/drawing_state.h"
#include "qelmp/mainwin/dialogs/bmresolution.h"
#include "qelmp/mainwin/filedialogs.h"
#include "qelmp/mainwin/gifpicture.h"
#include "qelmp/common/run_status.h"
#include "qelmp/mainwin/rappwindow.h"
#include "qelmp/session/files/filepaths.h"
#include "qelmp/views/layout_output.h"
#include "qelmp/views/model/view_model.h"
#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {
namespace {

constexpr char kSaveCaption[] = "Save Screen to File ...";
// Among the collection's companion paths: the directory pictures go to.
constexpr int kGraphicsDirectorySlot = 0;

// Screen dots per inch: pixels per centimetre of the x axis times 2.54.
int screenDpi() { return static_cast<int>(VX.pixPerPage * 2.54f); }

// The whole canvas as it stands, stretched over the device's pixels.
void drawCanvasImage(QPainter& painter, const QImage& image, int width, int height) {
  painter.drawImage(QRect(0, 0, width, height), image);
}

// The shift that puts what is drawn in the middle of the sheet, as the
// PostScript document puts its drawing in the middle of its page.
QPointF centring(const QRectF& drawn, int width, int height) {
  return QPointF(width / 2.0, height / 2.0) - drawn.center();
}

bool writePicture(const QImage& image, const QString& file, const QString& extension) {
  if (extension == "gif") return writeGifPicture(image, fromQPath(file));
  const char* format = extension == "png" ? "PNG" : extension == "jpg" ? "JPEG" : nullptr;
  if (!format) return false;
  // Encoded first, then put in the file's place as an export replaces a
  // file: through a link, the file it names, with the old file's mode and owner.
  QByteArray bytes;
  QBuffer out(&bytes);
  if (!out.open(QIODevice::WriteOnly) || !image.save(&out, format)) return false;
  return platform::writeOutputFile(fromQPath(file),
                                       std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace

void RAppWindow::printScreen() {
  printer_->setPageOrientation(QPageLayout::Landscape);
  printer_->setResolution(300);
  printer_->setFullPage(false);
  printer_->setDocName("QEL Plot");
  {
    QPrintDialog setup(printer_.get(), this);
    if (platform::prompter().runDialog(setup) != QDialog::Accepted) return;
  }
  const std::string savedText = session_.runStatus.statusText();
  session_.runStatus.setStatusText("Printing...");
  QPainter painter;
  if (!painter.begin(printer_.get())) {
    session_.runStatus.setStatusText(savedText);
    return;
  }
  const SavedDrawingState saved;
  // The canvas keeps its proportions on the page.
  const int width = painter.device()->width();
  const int height = painter.device()->height();
  VX.pixExtent = width;
  VY.pixExtent = height;
  const float scale = VX.pageLength > 0 && VY.pageLength > 0
                          ? std::min(static_cast<float>(width) / VX.pageLength, static_cast<float>(height) / VY.pageLength)
                          : 0.0f;
  VX.pixPerPage = VY.pixPerPage = scale;
  display_.drawingForOutput = 1;
  mCGSCanvas.printing = 1;
  const bool stamp = session_.settings.printStamp != 0;
  const QRectF image(0, 0, scale * VX.pageLength, scale * VY.pageLength);
  const QRectF drawn = layoutOutput_ ? layoutOutput_->layoutExtent(QSize(width, height), stamp) : image;
  painter.translate(centring(drawn.isEmpty() ? image : drawn, width, height));
  if (layoutOutput_) {
    layoutOutput_->saveViewState();
    layoutOutput_->markForRedraw(-1);
    layoutOutput_->drawLayout(painter, -1, stamp);
  } else {
    drawCanvasImage(painter, *canvas_->pixmap, static_cast<int>(image.width()), static_cast<int>(image.height()));
  }
  saved.restore();
  if (layoutOutput_) layoutOutput_->restoreViewState();
  session_.runStatus.setStatusText(savedText);
  if (session_.collection.isOpen) session_.currentStation.reload(session_.collection);
  display_.drawingForOutput = 0;
  mCGSCanvas.printing = 0;
  painter.end();
}

void RAppWindow::saveScreenAs() {
  const int window = std::max(pointer_.hitWindow, -1);
  QString name = toQPath(session_.collection.paths.companionPaths[kGraphicsDirectorySlot]) +
                 QFileInfo(toQPath(model_.configuration)).fileName();
  if (window == 0) name += "_map";
  if (window > 0) name += QString("_%1").arg(window);
  if (!MyGetFileName(kSaveCaption, kSaveNamed, "PNG (*.png);;JPEG (*.jpg);;PostScript (*.eps)", QString(), &name))
    return;
  // A Cancel of the user's in the settings or resolution dialog wrote
  // nothing and is told as nothing.
  const int written = saveGraphicsFile(name, window, -1);
  if (written == kOutputCancelled) return;
  if (written != kOutputWritten) {
    platform::showMessage(platform::MessageIcon::Warning, kSaveCaption,
                          "File " + fromQPath(name) + " could not be written.");
    return;
  }
  const QString directory = QFileInfo(name).path();
  session_.collection.paths.companionPaths[kGraphicsDirectorySlot] =
      directory.isEmpty() || !name.contains('/') ? session_.collection.paths.directory : fromQPath(directory + "/");
  platform::showMessage(platform::MessageIcon::Information, kSaveCaption, "Plot written to: " + fromQPath(name));
}

int RAppWindow::saveGraphicsFile(const QString& file, int window, int resolution) {
  // A command file exports right after opening a collection or a
  // configuration: the picture follows the screen that a user would see.
  if (layoutOutput_) layoutOutput_->completeScreen();
  const float screenPixPerCm = VX.pixPerPage;
  const int margin = static_cast<int>(screenPixPerCm * 0.35f);
  const QString extension = QFileInfo(file).completeSuffix().toLower();

  if (extension == "eps") {
    if (!layoutOutput_) return 0;
    ScopedProgress progress(session_.runStatus, kSaveCaption);
    return layoutOutput_->writePostScript(fromQPath(file), window);
  }
  // Without the views only the whole canvas is there to save; a window
  // that is not on the canvas has nothing to cut out.
  if (window != -1 && (!layoutOutput_ || layoutOutput_->windowRect(window).isEmpty())) return 0;

  DlgParamBlock.result = 0;
  DlgParamBlock.index = resolution;
  if (resolution <= 0) {
    bmresolutionDlg dialog(screenDpi(), this, nullptr, true);
    platform::prompter().runDialog(dialog);
    if (DlgParamBlock.result == 0) return kOutputCancelled;
  }
  resolution = DlgParamBlock.index;
  if (resolution <= 0 || screenPixPerCm <= 0) return 0;
  const float scale = static_cast<float>(resolution) / (screenPixPerCm * 2.54f);

  const SavedDrawingState saved;
  const QRect screenCanvas(0, 0, VX.pixExtent, VY.pixExtent);
  if (layoutOutput_) {
    layoutOutput_->saveViewState();
    layoutOutput_->markForRedraw(window);
  }
  // The screen's layout at the resolution: its pixels per cm (whole pixels
  // on the screen) times the scale, so that the picture has exactly the
  // chosen dots per inch and the windows' rectangles cut it as they cut the
  // screen. Text, symbols and line widths follow the pixels per cm.
  VX.pixExtent = static_cast<int>(static_cast<float>(VX.pixExtent) * scale);
  VY.pixExtent = static_cast<int>(static_cast<float>(VY.pixExtent) * scale);
  VX.pixPerPage *= scale;
  VY.pixPerPage *= scale;

  int result = 0;
  QImage picture(VX.pixExtent, VY.pixExtent, QImage::Format_RGB32);
  if (!picture.isNull()) {
    const int savedState = session_.runStatus.runState();
    session_.runStatus.setRunState(kRunLongOperation);
    picture.fill(Qt::white);
    {
      ScopedProgress progress(session_.runStatus, kSaveCaption);
      QPainter painter(&picture);
      painter.setClipping(false);
      display_.drawingForOutput = 1;
      if (layoutOutput_)
        layoutOutput_->drawLayout(painter, window, false);
      else
        drawCanvasImage(painter, *canvas_->pixmap, picture.width(), picture.height());
      painter.end();
      display_.drawingForOutput = 0;

      // The window's rectangle with a margin, within the canvas, scaled.
      QRect area = layoutOutput_ ? layoutOutput_->windowRect(window) : screenCanvas;
      area = area.adjusted(-margin, -margin, margin, margin).intersected(screenCanvas);
      const int x0 = static_cast<int>(static_cast<float>(area.left()) * scale);
      const int y0 = static_cast<int>(static_cast<float>(area.top()) * scale);
      const int w = std::min(static_cast<int>(static_cast<float>(area.width()) * scale), VX.pixExtent - x0);
      const int h = std::min(static_cast<int>(static_cast<float>(area.height()) * scale), VY.pixExtent - y0);
      if (w > 0 && h > 0) result = writePicture(picture.copy(x0, y0, w, h), file, extension) ? 1 : 0;
    }
    session_.runStatus.setRunState(savedState);
  }
  saved.restore();
  if (layoutOutput_) {
    layoutOutput_->restoreViewState();
    layoutOutput_->redrawScreen();
  }
  if (session_.collection.isOpen) session_.currentStation.reload(session_.collection);
  return result;
}

}  // namespace qel
