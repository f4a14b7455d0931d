#pragma once
// Child processes, always started from an argument list and never through a shell.
#include <string>
#include <vector>

namespace qel::platform {

struct ProcessResult {
  bool started = false;   // false: the program could not be started at all
  int exitCode = 0;       // meaningful only when started and waited for
  bool crashed = false;   // the child ended by a signal (also when it was ended for taking too long)
  bool timedOut = false;  // the child did not end in time and was ended
};

// How long a child the program waits for may take: long enough to unpack
// the largest archives, short enough that nothing waits for ever.
inline constexpr int kChildTimeoutMs = 10 * 60 * 1000;

// Splits a command line into program and arguments the way a shell would
// split words (quotes group, no expansion).
std::vector<std::string> splitCommandLine(const std::string& commandLine);

// Starts args[0] with the remaining arguments in workingDir (empty: the
// current one). Every child reads an empty standard input and runs in a
// session of its own, without the program's terminal, so that no tool can
// stop to ask there (unzip asking for a password). With wait, blocks until
// it ends, at most timeoutMs (then it is killed), and reports its exit code;
// without, the child runs on detached and exitCode is 0.
ProcessResult runProcess(const std::vector<std::string>& args, const std::string& workingDir, bool wait,
                         int timeoutMs = kChildTimeoutMs);

// Process id of a detached start, for callers that must end it later; 0 on failure.
long long startDetached(const std::vector<std::string>& args, const std::string& workingDir);

// How a child started by startChild ended.
struct ChildEnd {
  int exitCode = 0;
  bool crashed = false;  // ended by a signal
};

// Starts args in a session of its own with an empty standard input, as
// startDetached does, but as a child of this process, whose end the caller
// learns with childEnded: for a program that may fail long after it started
// (a text viewer that finds no way to show a file). The process id, 0 when
// it could not be started. The program never ends it; one still running
// when the program ends runs on.
long long startChild(const std::vector<std::string>& args);

// Whether the child pid of startChild has ended, without waiting: then it is
// reaped (no zombie is left) and end says how.
bool childEnded(long long pid, ChildEnd& end);

// Ends a process started by startDetached (no effect when it is gone).
void terminateProcess(long long pid);

}  // namespace qel::platform
