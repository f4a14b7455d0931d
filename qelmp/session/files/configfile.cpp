/*
 * Holds a grouped text file in memory as a map of groups, each a map of entries. The constructor
 * parses the file line by line, the entry calls then act on the current group, and the destructor
 * writes back what is still unsaved. All entry access goes through currentEntries, which gives
 * null until a group is current, so callers select one with setGroup first.
 */
#include "qelmp/session/files/configfile.h"

#include <QByteArray>
#include <QFile>
#include <QStringView>
#include <QtGlobal>
#include <string>
#include <string_view>

#include "platform/output_file.h"
#include "platform/textfile.h"

namespace qel {

RConfigFile::RConfigFile(const QString& fileName, Access access) : fileName_(fileName), access_(access) { read(); }

RConfigFile::~RConfigFile() {
  if (unsaved_ && !readFailed_ && access_ == Access::ReadWrite) write();
}

void RConfigFile::setGroup(const QString& group) {
  // Keeps the entries of a group that already exists, unlike a group header met in parseLine,
  // which empties it.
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

int RConfigFile::readNumEntry(const QString& key, int dflt) const {
  // Read without a default, so a missing entry and an empty one both come back empty and both give
  // dflt.
  const QString text = readEntry(key);
  if (text.isEmpty()) return dflt;
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

bool RConfigFile::write(const QString& fileName) {
  if (!fileName.isEmpty()) fileName_ = fileName;
  QString text;
  for (const auto& [group, entries] : groups_) {
    text += u'[';
    text += group;
    text += u"]\n";
    for (const auto& [key, value] : entries) {
      text += key;
      text += u" = ";
      text += value;
      text += u'\n';
    }
  }
  const QByteArray bytes = text.toUtf8();
  if (platform::writeOutputFile(QFile::encodeName(fileName_).toStdString(),
                                    std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))) {
    unsaved_ = false;
    return true;
  }
  qWarning("could not open for writing `%s'", qPrintable(fileName_));
  // After a failed write no group is current, so setGroup must be called again before further
  // entry calls. unsaved_ stays as it was, which lets the destructor try once more.
  current_.reset();
  return false;
}

void RConfigFile::read() {
  const std::string path = QFile::encodeName(fileName_).toStdString();
  platform::LineReader reader(path);
  if (!reader.good()) {
    // A file that is not there reads as an empty one.
    if (QFile::exists(fileName_)) {
      qWarning("could not open for reading `%s'", qPrintable(fileName_));
      readFailed_ = true;
    }
    current_.reset();
    return;
  }
  std::string line;
  while (reader.next(line)) parseLine(QString::fromUtf8(line));
  // Set even though nothing has changed yet: a file that was merely read is rewritten in
  // normalised form on destruction, unless access is read-only.
  unsaved_ = true;
}

void RConfigFile::parseLine(const QString& rawLine) {
  // Views into the line: a file of many lines makes no copies of their parts.
  const QStringView line = QStringView(rawLine).trimmed();
  if (line.startsWith(u'[')) {
    QStringView name = line.mid(1);
    if (name.endsWith(u']')) name.chop(1);
    const QString group = name.toString();
    groups_.insert_or_assign(group, Entries{});  // a group written twice keeps only its last part
    current_ = group;
    return;
  }
  Entries* entries = currentEntries();
  if (!entries) {
    qWarning("line `%s' out of group", qPrintable(line.toString()));
    return;
  }
  if (!line.contains(u'=')) {
    qWarning("corrupted line `%s' in group `%s'", qPrintable(line.toString()), qPrintable(*current_));
    return;
  }
  // Key and value are the first two non-empty pieces between equals signs.
  QStringView pieces[2];
  // The line "a = b" gives the pieces "a " and " b", trimmed below to "a" and "b". For "a =" the
  // second piece stays a null view, so the key is stored with an empty value.
  int found = 0;
  for (const QStringView piece : line.tokenize(u'=', Qt::SkipEmptyParts)) {
    pieces[found] = piece;
    if (++found == 2) break;
  }
  entries->insert_or_assign(pieces[0].trimmed().toString(), pieces[1].trimmed().toString());
}

RConfigFile::Entries* RConfigFile::currentEntries() {
  if (!current_) return nullptr;
  const auto it = groups_.find(*current_);
  return it == groups_.end() ? nullptr : &it->second;
}

const RConfigFile::Entries* RConfigFile::currentEntries() const {
  return const_cast<RConfigFile*>(this)->currentEntries();
}

}  // namespace qel
