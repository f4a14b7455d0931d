/*
 * Shows a picture in a frame above an OK button. The base class lays out the form, and the derived
 * class fills the frame with a widget that draws the file named in the parameter block.
 */
#include "qelmp/widgets/smalldialogs/qelversion.h"

#include <QFrame>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "platform/latin1.h"
#include "qelmp/widgets/params/dlgparamblock.h"
#include "qelmp/widgets/smalldialogs/dialogform.h"
#include "qelmp/widgets/smalldialogs/userdrawnwidget.h"

namespace qel {

qelversion::qelversion(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags) {
  initDialogForm(*this, name ? name : "qelversion", modal, 433, 301, "QEL Version");
  Frame1 = makeWidget<QFrame>(this, "Frame1", 10, 10, 413, 240);
  PushButton1 = makeOkButton(this, "PushButton1", 171, 262);
  connect(PushButton1, &QPushButton::clicked, this, &QDialog::accept);
}

qelversionDlg::qelversionDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : qelversion(parent, name, modal, flags), picture_(new UserDrawnWidget(Frame1, kUserDrawnPicture)) {
  picture_->pictureFile = QString::fromLocal8Bit(DlgParamBlock.text2);
}

}  // namespace qel
