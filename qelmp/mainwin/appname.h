#pragma once
// The product name (window and message-box captions) and the version text
// written under it on the start logo.
#include <QString>

namespace qel {

inline const QString gAppName = QStringLiteral("Quelmar");
inline const QString gAppVersion = QStringLiteral("mp-Version 1.2a - 2002");

}  // namespace qel
