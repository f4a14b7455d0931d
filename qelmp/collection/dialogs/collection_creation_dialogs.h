#pragma once
// The windowed questions of creating a collection: the choice of the
// variable source and the variable list editor, run modally (through the
// prompter) under parent.
#include <string>

#include "qelmp/collection/collection_dialogs.h"

class QWidget;

namespace qel {

class CollectionCreationWindows : public CollectionDialogs {
 public:
  explicit CollectionCreationWindows(QWidget* parent = nullptr) : parent_(parent) {}

  int chooseVariableSource(const std::string& caption) override;
  bool defineVariables(RCollection& collection) override;

 private:
  QWidget* parent_;
};

}  // namespace qel
