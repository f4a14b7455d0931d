#pragma once
// The life of the program between the application object's creation and
// its end: library start-up, the main window, the Open posted at start,
// the event loop, and the library's shut-down when the window closes.
#include <string>
#include <vector>

namespace qel::platform {
class QtPrompter;
}

namespace tintra {

// The command line as one text: the arguments after the program name,
// joined by blanks.
std::string commandLineOf(const std::vector<std::string>& args);

// Runs the editor on the application object that exists; the event loop's
// result (0 after the main window closed). A prompter given is parented to
// the main window and installed for the run; without one the installed
// prompter answers.
int runTintra(const std::string& commandLine, const std::string& programDir, qel::platform::QtPrompter* prompter);

}  // namespace tintra
