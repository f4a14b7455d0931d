#pragma once

namespace bromlet {

// Result of SpawnDetachedProcess when the program could not be started; kept
// apart from every exit code a program can return.
inline constexpr int kSpawnFailed = -1;

// Starts the command line (program and arguments, split as a shell splits
// words, never run through a shell) in workingDir. With wait set: the exit
// code; otherwise 0. kSpawnFailed when the program could not be started.
int SpawnDetachedProcess(const char* commandLine, const char* workingDir, int wait);

}  // namespace bromlet
