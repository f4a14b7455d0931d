/*
 * Asks for file names and confirmations through the platform's prompter, converting between Qt
 * strings and the prompter's std::string. MyGetFileName runs the file dialog and, when saving,
 * passes the completed name to AllowFileWrite. The yes/no questions share one helper, whose answer
 * 0 means Yes.
 */
#include "qelmp/mainwin/filedialogs.h"

#include <QFileInfo>
#include <QStringList>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/prompter.h"
#include "qelmp/session/files/filepaths.h"

namespace qel {
namespace {

using platform::MessageIcon;

// "Collection Files (*.var);;All Files (*)" as prompter filters.
std::vector<platform::FileFilter> parseFilters(const QStringList& filters) {
  // Yields one entry per filter in the same order, since MyGetFileName uses the chosen index on
  // its own list. "Images (*.png *.jpg)" gives the patterns "*.png;*.jpg"; a filter without
  // parentheses serves as its own pattern.
  std::vector<platform::FileFilter> parsed;
  for (const QString& filter : filters) {
    const qsizetype open = filter.indexOf('(');
    const qsizetype close = filter.lastIndexOf(')');
    QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    patterns = patterns.simplified().replace(' ', ';');
    parsed.push_back({fromQPath(filter), fromQPath(patterns)});
  }
  return parsed;
}

// Returns the index of the button: 0 Yes, 1 No, 2 Cancel. Callers test for 0, so No and Cancel
// count alike.
int askYesNoCancel(const std::string& caption, const std::string& text) {
  return platform::prompter().ask(MessageIcon::Information, caption, text, {"&Yes", "&No", "&Cancel"}, 0, 2);
}

}  // namespace

int MyGetFileName(const QString& caption, int mode, const QString& filter, const QString& directory, QString* name,
                  bool acceptsAddress) {
  // The comparisons rely on the order of the mode constants: open modes come before kSaveEmpty,
  // save modes from there on.
  if (mode < kOpenEmpty || mode > kSaveNamed || !name) return 0;
  const bool save = mode >= kSaveEmpty;
  const QStringList filters = filter.split(";;", Qt::SkipEmptyParts);

  platform::FileDialogRequest request;
  request.mode = save ? platform::FileDialogRequest::Mode::Save : platform::FileDialogRequest::Mode::Open;
  request.caption = fromQPath(caption);
  request.directory = fromQPath(directory);
  request.fileName = mode == kOpenNamed || mode == kSaveNamed ? fromQPath(*name) : std::string();
  request.filters = parseFilters(filters);
  request.acceptsAddress = acceptsAddress && !save;

  const platform::FileDialogResult chosen = platform::prompter().chooseFile(request);
  *name = chosen.accepted ? toQPath(chosen.path) : QString();
  // A cancelled dialog leaves *name empty, even if it came in with a proposal.
  if (name->isEmpty()) return 0;
  const QString chosenFilter =
      chosen.filterIndex >= 0 && chosen.filterIndex < filters.size() ? filters[chosen.filterIndex] : QString();
  // Must come before the overwrite question, so that existence is tested for the final name. If
  // the user declines, the result is 0 but *name keeps the choice.
  appendDefaultExtension(name, chosenFilter);
  return save ? AllowFileWrite(*name) : 1;
}

int AllowFileWrite(const QString& name) {
  if (!QFileInfo::exists(name)) return 1;
  return askYesNoCancel("Confirm Overwrite ...", fromQPath("File " + name + " exists!\n\nOverwrite it?")) == 0;
}

// ask carries the state across a series of questions: the first No or Cancel clears it, and later
// calls return false without asking.
bool YesNoQuery(const char* text, const char* caption, bool* ask) {
  if (!ask || !*ask) return false;
  if (askYesNoCancel(caption, text) == 0) return true;
  *ask = false;
  return false;
}

// Returns 0 both for an empty file and, after a message, for an unreadable one; the result alone
// does not tell them apart.
uint64_t myGetFileSize(const QString& name) {
  const std::string path = fromQPath(name);
  if (const std::string cause = platform::unreadableFileCause(path); !cause.empty()) {
    platform::showMessage(MessageIcon::Information, platform::kFileNotOpenedCaption,
                          platform::fileNotOpenedText(path, cause));
    return 0;
  }
  return static_cast<uint64_t>(QFileInfo(name).size());
}

}  // namespace qel
