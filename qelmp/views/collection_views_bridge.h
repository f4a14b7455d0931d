#pragma once
// What the collection store calls of the views, answered by the views of
// the main window: the save questions, the configuration list beside the
// collection, the default view and layout of a collection opened anew, the
// replots, the view undo, the map's domain, the configuration's changed
// mark and the iso-surface values.
#include <string>

#include "qelmp/collection/collection_views.h"

namespace qel {

class ViewHost;
class Views;

class CollectionViewsBridge final : public CollectionViews {
 public:
  CollectionViewsBridge(ViewHost& host, Views& views) : host_(host), views_(views) {}

  int askSaveSection(RCollection& collection, int ask) override;
  int askSaveConfiguration(RCollection& collection) override;
  void saveConfigurationList(RCollection& collection) override;
  void loadConfigurationList(RCollection& collection, const std::string& caption) override;
  void setDefaultViewAndLayout(RCollection& collection) override;
  void resetWindows(RCollection& collection) override;
  void resetViewUndo(RCollection& collection) override;
  void replotWindows(RCollection& collection) override;
  void replotWindowsShowing(RCollection& collection, int variable) override;
  MapDomain mapDomain() const override;
  int sectionSampleCount() const override;
  void forgetSection() override;
  void setConfigurationChanged(bool changed) override;
  void forgetClosedCollection() override;
  void makeIsoSurfaceVarLabel(ISOSURVAR& iso, const VariableDef* vars) override;
  void markCruiseStations(int cruise) override;

 private:
  ViewHost& host_;
  Views& views_;
};

}  // namespace qel
