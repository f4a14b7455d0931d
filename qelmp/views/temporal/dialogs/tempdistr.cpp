/*
 * Shows the temporal distribution of a collection in a dialog and sends the same picture to a
 * printer or a PostScript file. The base class lays out the form and connects the buttons; the
 * derived class gathers the counts once, in its constructor, and the screen, print and PostScript
 * output all draw from that one record. Screen drawing goes through a globally registered painter
 * that refers back to the dialog, so construction and destruction must set up and remove it in
 * matching order.
 */
#include "qelmp/views/temporal/dialogs/tempdistr.h"

#include <QFontInfo>
#include <QFrame>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QWidget>

#include "platform/prompter.h"
#include "qelmp/collection/rcollection.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"

namespace qel {

tempdistr::tempdistr(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "tempdistr", modal, 511, 665, "Temporal Distribution");
  Frame1 = makeWidget<QFrame>(this, "Frame1", 10, 10, 490, 610);
  Frame1->setFrameShape(QFrame::StyledPanel);
  Frame1->setFrameShadow(QFrame::Raised);
  PBOK = makeButton(this, "PBOK", "OK", 10, 630, 100);
  PBPrint = makeButton(this, "PBPrint", "Print", 290, 630, 100);
  PBPostScript = makeButton(this, "PBPostScript", "PostScript", 400, 630, 100);
  // The process slots are virtual, so these connections reach the overrides of a derived dialog.
  // OK uses two signals: processOK runs when the button is pressed, and the dialog is accepted on
  // the click that follows.
  connect(PBOK, &QPushButton::pressed, this, &tempdistr::processOK);
  connect(PBOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(PBPrint, &QPushButton::clicked, this, &tempdistr::processPrint);
  connect(PBPostScript, &QPushButton::clicked, this, &tempdistr::processPS);
}

void tempdistr::processOK() { qWarning("tempdistr::processOK(): Not implemented yet!"); }
void tempdistr::processPrint() { qWarning("tempdistr::processPrint(): Not implemented yet!"); }
void tempdistr::processPS() { qWarning("tempdistr::processPS(): Not implemented yet!"); }

// The record lives as long as the dialog, so that every repaint, however
// the dialog is closed, draws from it.
tempdistrDlg::tempdistrDlg(const UtilityServices& services, int viewMode, QWidget* parent, const char* name, bool modal,
                           Qt::WindowFlags flags)
    : tempdistr(parent, name, modal, flags),
      collection_(static_cast<RCollection*>(DlgParamBlock.ptr1)),
      services_(services),
      distribution_(collection_ ? collectTemporalDistribution(*collection_)
                                : std::make_unique<TemporalDistribution>()) {
  // DlgParamBlock.ptr1 must be set before construction. If it is null, the page texts stay empty
  // and an empty record is drawn.
  if (collection_) texts_ = temporalPageTexts(collection_->paths, services, viewMode);
  // Only lent out: the dialog keeps ownership, and the destructor withdraws the pointer.
  DlgParamBlock.ptr2 = distribution_.get();
  DlgParamBlock.fval1 = temporalScreenFontScale(Frame1->width(), Frame1->height(), QFontInfo(font()).pixelSize());
  setTemporalDistributionPainter(
      [this](QPainter& painter, void*, void* counts, int width, int height, float fontScale, int stamp) {
        // The painter is shared through a global registration, so it draws only when asked for
        // this dialog's own record.
        if (counts == distribution_.get())
          drawTemporalDistribution(&painter, texts_, *distribution_, width, height, fontScale, stamp);
      });
  picture_ = new UserDrawnWidget(Frame1, kUserDrawnTemporalDistribution);
}

// The picture is deleted by hand because Qt would delete it as a child only in the base
// destructor, after the record and texts it draws from are gone. The painter, which captured this
// dialog, is removed next. ptr2 is cleared only if it still points to this record.
tempdistrDlg::~tempdistrDlg() {
  delete picture_;
  setTemporalDistributionPainter({});
  if (DlgParamBlock.ptr2 == distribution_.get()) DlgParamBlock.ptr2 = nullptr;
}

// The OK button closes the dialog; the record goes with it.
void tempdistrDlg::processOK() {}

void tempdistrDlg::processPrint() {
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setPageOrientation(QPageLayout::Portrait);
  printer.setResolution(300);
  printer.setFullPage(false);
  printer.setDocName("QEL Plot");
  {
    QPrintDialog setup(&printer, this);
    // Cancelling leaves without printing. The dialog works on the printer itself, so the user's
    // paper choice is in effect when the page size is read below.
    if (platform::prompter().runDialog(setup) != QDialog::Accepted) return;
  }
  QPainter painter;
  if (!painter.begin(&printer)) return;
  drawTemporalDistribution(&painter, texts_, *distribution_, painter.device()->width(), painter.device()->height(),
                           1.0f, 1);
  painter.end();
}

// The file's place comes from the collection's paths, so nothing is written without a collection;
// printing does not need one.
void tempdistrDlg::processPS() {
  if (collection_) writeTemporalDistributionEPS(collection_->paths, *distribution_, texts_, services_);
}

}  // namespace qel
