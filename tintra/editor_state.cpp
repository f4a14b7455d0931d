/*
 * Holds the editor state and resets it to its member defaults.
 */
#include "tintra/editor_state.h"

namespace tintra {

EditorState theEditor;

void resetEditorState() { theEditor = EditorState{}; }

}  // namespace tintra
