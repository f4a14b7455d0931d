/*
 * Decodes to a QString first, because fromQString does the narrowing to Latin-1.
 */
#include "platform/latin1.h"

namespace qel::platform {

std::string latin1FromUtf8(std::string_view utf8) {
  return fromQString(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

}  // namespace qel::platform
