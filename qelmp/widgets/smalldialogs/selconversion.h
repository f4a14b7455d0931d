#pragma once
// The choice of one conversion from a list of conversion records.
#include <QDialog>
#include <QWidget>

#include "qelmp/common/widget_fwd.h"

namespace qel {

// The list handed over in DlgParamBlock.ptr1: records of this size, each
// with its name as a NUL-terminated text from this offset on; nothing else
// of a record is read here.
inline constexpr int kConversionRecordSize = 96;
inline constexpr int kConversionNameOffset = 4;

class selconversion : public QDialog {
  Q_OBJECT

 public:
  selconversion(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                Qt::WindowFlags flags = {});

  QComboBox* ComboBox1;
  QPushButton* PushButton1;  // OK
  QPushButton* PushButton2;  // Cancel

 public slots:
  virtual void processOK();
};

// Inputs: caption; ptr1 the records, mode their number, index the entry
// shown first. Outputs: index (0-based) and result 1 after OK.
class selconversionDlg : public selconversion {
  Q_OBJECT

 public:
  selconversionDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                   Qt::WindowFlags flags = {});

 public slots:
  void processOK() override;

 private:
  const unsigned char* list_ = nullptr;
  int entry_ = 0;
};

}  // namespace qel
