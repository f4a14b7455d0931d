#pragma once
// The gazetteer settings on the program's gazetteer settings. DlgParamBlock
// in: index 1 while the gazetteer is shown. Out: index 1 when a database is
// chosen, 0 for "none"; result 1 when the caller must reload and redraw the
// gazetteer.
#include <QWidget>
#include <QtGlobal>

#include "qelmp/views/map/dialogs/map_dialog_folders.h"
#include "qelmp/views/map/dialogs/setgazetteer.h"

namespace qel {

struct ViewModel;
class setgazetteerDlg : public setgazetteer {
  Q_OBJECT

 public:
  setgazetteerDlg(ViewModel& model, const MapDialogFolders& folders, QWidget* parent = nullptr);

 public slots:
  void newDataBase() override;
  void processOK() override;

 private:
  void fillDatabases();

  ViewModel& model_;
  MapDialogFolders folders_;
};

}  // namespace qel
