#pragma once
// The windowed questions of the netCDF emulation set-up: the source dialog
// and the emulation wizard, run modally (through the prompter) under parent.
#include <string>
#include <vector>

#include "qelmp/collection/netcdf_collection.h"

class QWidget;

namespace qel {

class RCollection;

class NetCdfEmulationWindows : public NetCdfEmulationDialogs {
 public:
  explicit NetCdfEmulationWindows(QWidget* parent = nullptr) : parent_(parent) {}

  int chooseEmulationSource(RCollection& collection, const std::vector<std::string>& offered,
                            std::string& chosenBase) override;
  bool defineEmulation(RCollection& collection, NetCdfCollection& source) override;

 private:
  QWidget* parent_;
};

}  // namespace qel
