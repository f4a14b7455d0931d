#pragma once
// File formats are 8-bit Latin-1 byte strings (the degree sign is 0xB0); they
// become QStrings only at the widget boundary.
#include <QString>
#include <string>
#include <string_view>

namespace qel::platform {

inline constexpr char kDegreeSign = '\xB0';

inline QString toQString(std::string_view latin1) {
  return QString::fromLatin1(latin1.data(), static_cast<qsizetype>(latin1.size()));
}

// Characters outside Latin-1 become '?'.
inline std::string fromQString(const QString& text) { return text.toLatin1().toStdString(); }

// Latin-1 bytes of a UTF-8 text, for literals written in UTF-8 source files
// ("Temperature [°C]"); characters outside Latin-1 become '?'.
std::string latin1FromUtf8(std::string_view utf8);

}  // namespace qel::platform
