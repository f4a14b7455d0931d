#pragma once
// File and folder names between the program's byte strings and Qt: the
// bytes the system takes (the locale's encoding, UTF-8 here), not Latin-1
// as the texts of the file formats, so that a folder named with a letter
// outside ASCII is the same folder to both.
#include <QString>
#include <string>
#include <string_view>

namespace qel::platform {

QString pathToQString(std::string_view path);
std::string pathFromQString(const QString& path);

}  // namespace qel::platform
