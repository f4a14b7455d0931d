#pragma once
// A small grouped key-value text file:
//   [Group]
//   key = value
// Groups are written in name order, the keys of a group in key order. An
// object reads its file when created and writes it back when destroyed, so
// one object serves one read-modify-write pass; an object made read-only
// never writes its file back.
#include <QString>
#include <map>
#include <optional>

namespace qel {

class RConfigFile {
 public:
  enum class Access { ReadWrite, ReadOnly };
  // Reads fileName (a missing file is an empty one).
  explicit RConfigFile(const QString& fileName, Access access = Access::ReadWrite);
  // Writes the file back, but only when it was read or something was set, and
  // never after a failed read (what could not be read is not overwritten)
  // nor when the object is read-only.
  ~RConfigFile();
  RConfigFile(const RConfigFile&) = delete;
  RConfigFile& operator=(const RConfigFile&) = delete;

  // Makes group current, creating it empty when absent.
  void setGroup(const QString& group);
  // Sets key in the current group; warns "no group set" without one.
  void writeEntry(const QString& key, const QString& value);
  void writeEntry(const QString& key, int value);
  // The value of key in the current group, or dflt.
  QString readEntry(const QString& key, const QString& dflt = QString()) const;
  // The decimal value of a non-empty entry (0 when it is no whole number), else dflt.
  int readNumEntry(const QString& key, int dflt = 0) const;

  // Writes everything to fileName (when not empty, it becomes the file's name);
  // the old file is replaced only once the new one is complete. False on
  // failure. After a successful write the destructor has nothing left to write.
  bool write(const QString& fileName = QString());
  // Reads the file and adds its groups to what the object holds.
  void read();
  // Parses one line of the file.
  void parseLine(const QString& line);

 private:
  using Entries = std::map<QString, QString>;
  Entries* currentEntries();
  const Entries* currentEntries() const;

  std::map<QString, Entries> groups_;
  std::optional<QString> current_;
  QString fileName_;
  bool unsaved_ = false;     // read (to be written back normalised) or changed since the last write
  bool readFailed_ = false;  // the file exists but could not be read
  Access access_ = Access::ReadWrite;
};

}  // namespace qel
