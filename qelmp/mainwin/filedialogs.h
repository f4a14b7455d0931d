#pragma once
// File-name dialogs and the small questions that go with them, all through
// the program's prompter.
#include <QString>
#include <cstdint>

namespace qel {

// Modes of MyGetFileName.
enum FileNameMode { kOpenEmpty = 1, kOpenNamed = 2, kSaveEmpty = 3, kSaveNamed = 4 };

// Asks for a file name. Modes 1 and 2 open, 3 and 4 save; 1 and 3 start with
// an empty name, 2 and 4 with *name. filter is a dialog filter text, several
// separated by ";;" ("Collection Files (*.var)"). The chosen name (empty when
// cancelled) replaces *name and gets the chosen filter's extension when it
// has none. Open: 1 when a name was chosen. Save: 1 when a name was chosen and
// may be written (AllowFileWrite). Any other mode: 0, *name unchanged. With
// acceptsAddress an open also takes a network address typed for the name.
int MyGetFileName(const QString& caption, int mode, const QString& filter, const QString& directory, QString* name,
                  bool acceptsAddress = false);

// 1 when no file name exists, or when the user agrees to overwrite it.
int AllowFileWrite(const QString& name);

// false at once when *ask is false; otherwise true for "&Yes", while "&No" and
// "&Cancel" also switch further questions off (*ask := false).
bool YesNoQuery(const char* text, const char* caption, bool* ask);

// Size of a readable regular file; 0 after a message for anything else.
uint64_t myGetFileSize(const QString& name);

}  // namespace qel
