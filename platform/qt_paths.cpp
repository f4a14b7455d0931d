/*
 * Converts both ways with QFile's file name encoding; the view's length is passed, as no null need
 * follow it.
 */
#include "platform/qt_paths.h"

#include <QByteArray>
#include <QFile>

namespace qel::platform {

QString pathToQString(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string pathFromQString(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace qel::platform
