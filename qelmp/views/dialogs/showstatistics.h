#pragma once
// Form of the statistics of a window: mean and deviation of X, Y and Z over
// the points inside the window, their extremes over all points, and the
// straight line fitted to the inside points.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

class showstatistics : public QDialog {
  Q_OBJECT

 public:
  explicit showstatistics(QWidget* parent = nullptr);

  QLineEdit* XLabel;
  QLineEdit* XMean;
  QLineEdit* XSDev;
  QLineEdit* XMin;
  QLineEdit* XMax;
  QLineEdit* YLabel;
  QLineEdit* YMean;
  QLineEdit* YSDev;
  QLineEdit* YMin;
  QLineEdit* YMax;
  QLineEdit* ZLabel;
  QLineEdit* ZMean;
  QLineEdit* ZSDev;
  QLineEdit* ZMin;
  QLineEdit* ZMax;
  QLineEdit* RegA;   // a' of Y = a' + b * (X - x0)
  QLineEdit* RegB;
  QLineEdit* RegX0;
  QLineEdit* RegR;
  QLineEdit* RegRms;
  QLineEdit* RegN;
  QPushButton* PushButton1;  // OK
};

}  // namespace qel
