#pragma once
// Child processes, always started from an argument list and never through a shell.
#include <string>
#include <vector>

namespace qel::platform {

struct ProcessResult {
  bool started = false;  // false: the program could not be started at all
  int exitCode = 0;      // meaningful only when started and waited for
  bool crashed = false;  // the child ended by a signal
};

// Splits a command line into program and arguments the way a shell would
// split words (quotes group, no expansion).
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// Starts args[0] with the remaining arguments in workingDir (empty: the
// current one). With wait, blocks until it ends and reports its exit code;
// without, the child runs on detached and exitCode is 0.
ProcessResult runProcess(const std::vector<std::string>& args, const std::string& workingDir, bool wait);

// Process id of a detached start, for callers that must end it later; 0 on failure.
long long startDetached(const std::vector<std::string>& args, const std::string& workingDir);

// Ends a process started by startDetached (no effect when it is gone).
void terminateProcess(long long pid);

}  // namespace qel::platform
