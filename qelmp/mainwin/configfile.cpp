/*
 * Keeps settings as groups of key and value texts, read from a text file on construction and
 * written back on destruction. Entries are read and written in the current group, which setGroup
 * chooses, so it is called first. The flags unsaved_ and readFailed_ decide whether the destructor
 * writes.
 */
#include "qelmp/mainwin/configfile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QtGlobal>

#include "platform/textfile.h"

namespace qel {

RConfigFile::RConfigFile(const QString& fileName) : fileName_(fileName) { read(); }

// A file that exists but could not be read is not overwritten here with the little that is in
// memory.
RConfigFile::~RConfigFile() {
  if (unsaved_ && !readFailed_) write();
}

void RConfigFile::setGroup(const QString& group) {
  // Adds the group only if it is new; the entries of an existing one stay.
  groups_.try_emplace(group);
  current_ = group;
}

void RConfigFile::writeEntry(const QString& key, const QString& value) {
  Entries* entries = currentEntries();
  if (!entries) {
    qWarning("no group set");
    return;
  }
  (*entries)[key] = value;
  unsaved_ = true;
}

void RConfigFile::writeEntry(const QString& key, int value) { writeEntry(key, QString::number(value)); }

QString RConfigFile::readEntry(const QString& key, const QString& dflt) const {
  const Entries* entries = currentEntries();
  if (!entries) return dflt;
  const auto it = entries->find(key);
  return it == entries->end() ? dflt : it->second;
}

// Empty text gives dflt and "12" gives 12, but text that is no number, such as "abc", gives 0
// rather than dflt.
int RConfigFile::readNumEntry(const QString& key, int dflt) const {
  const QString text = readEntry(key);
  if (text.isEmpty()) return dflt;
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

bool RConfigFile::write(const QString& fileName) {
  // A name given here also becomes the target of later writes.
  if (!fileName.isEmpty()) fileName_ = fileName;
  QString text;
  for (const auto& [group, entries] : groups_) {
    text += "[" + group + "]\n";
    for (const auto& [key, value] : entries) text += key + " = " + value + "\n";
  }
  // QSaveFile replaces the old file only on commit, so a failed write leaves the previous contents
  // in place.
  QSaveFile out(fileName_);
  if (out.open(QIODevice::WriteOnly)) {
    const QByteArray bytes = text.toUtf8();
    if (out.write(bytes) == bytes.size() && out.commit()) {
      unsaved_ = false;
      return true;
    }
  }
  qWarning("could not open for writing `%s'", qPrintable(fileName_));
  current_.reset();
  return false;
}

void RConfigFile::read() {
  // A missing file is no failure: the object starts empty and may create the file later.
  if (!QFile::exists(fileName_)) {
    current_.reset();
    return;
  }
  platform::LineReader reader(QFile::encodeName(fileName_).toStdString());
  if (!reader.good()) {
    qWarning("could not open for reading `%s'", qPrintable(fileName_));
    current_.reset();
    readFailed_ = true;
    return;
  }
  std::string line;
  while (reader.next(line)) parseLine(QString::fromUtf8(line));
  unsaved_ = true;
}

void RConfigFile::parseLine(const QString& rawLine) {
  const QString line = rawLine.trimmed();
  if (line.startsWith('[')) {
    QString name = line.mid(1);
    if (name.endsWith(']')) name.chop(1);
    groups_[name] = {};  // a group written twice keeps only its last part
    current_ = name;
    return;
  }
  Entries* entries = currentEntries();
  if (!entries) {
    qWarning("line `%s' out of group", qPrintable(line));
    return;
  }
  if (!line.contains('=')) {
    qWarning("corrupted line `%s' in group `%s'", qPrintable(line), qPrintable(*current_));
    return;
  }
  // For "key =" there is no second piece, and value(1) then yields an empty string, so entries
  // written without a value can be read back.
  const QStringList pieces = line.split('=', Qt::SkipEmptyParts);
  (*entries)[pieces.value(0).trimmed()] = pieces.value(1).trimmed();
}

RConfigFile::Entries* RConfigFile::currentEntries() {
  if (!current_) return nullptr;
  const auto it = groups_.find(*current_);
  return it == groups_.end() ? nullptr : &it->second;
}

// Shares the lookup of the other overload; the cast is harmless because that lookup changes
// nothing.
const RConfigFile::Entries* RConfigFile::currentEntries() const {
  return const_cast<RConfigFile*>(this)->currentEntries();
}

}  // namespace qel
