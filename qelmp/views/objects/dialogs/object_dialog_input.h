#pragma once
// What the property dialogs of the graphics objects take from the dialog
// parameter block: the body to edit (ptr1, changed only by OK), the
// object's number in the table (index) and the file of the palette its
// colours refer to (text2).
#include <string>

#include "qelmp/widgets/params/dlgparamblock.h"

namespace qel {

template <typename Body>
struct ObjectDialogInput {
  Body* body = static_cast<Body*>(DlgParamBlock.ptr1);
  int index = DlgParamBlock.index;
  std::string palette = DlgParamBlock.text2;
};

}  // namespace qel
