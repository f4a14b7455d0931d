#pragma once
// The program's icon: a small grid of colour-scale swatches.
#include <QIcon>

namespace tintra {

QIcon appIcon();

}  // namespace tintra
