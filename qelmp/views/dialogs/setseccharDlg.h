#pragma once
// The characteristics of the current section. DlgParamBlock in: text the
// palette file of the station map (its colours 0..31 are offered for the
// section), text2 the path of the ETOPO grid (offered as a bathymetry source
// only when it exists). Out: result 1 when OK stored the choices in
// the section. While the width is edited the band is previewed on the map
// through preview, with the section's width set to the text's for the call.
#include <QWidget>
#include <functional>

#include "qelmp/views/dialogs/setsecchar.h"

namespace qel {

struct SectionDefinition;
struct ViewModel;

class setseccharDlg : public setsecchar {
  Q_OBJECT

 public:
  explicit setseccharDlg(ViewModel& model, QWidget* parent = nullptr, std::function<void()> preview = {});

 public slots:
  void processOK() override;
  void processWidth() override;
  void processDist() override;
  void processLon() override;
  void processLat() override;

 private:
  void chooseCoordinate(int kind);

  ViewModel& model_;
  SectionDefinition* section_;
  std::function<void()> preview_;
  int coordinateKind_ = 0;
  float shownWidth_ = 0.0f;  // km, as written at opening
};

}  // namespace qel
