/*
 * Splits a command line and runs it through the platform layer, folding start failure, exit code
 * and a start without waiting into one int.
 */
#include "bromlet/process.h"

#include "platform/process.h"

namespace bromlet {

int SpawnDetachedProcess(const char* commandLine, const char* workingDir, int wait) {
  const auto args = qel::platform::splitCommandLine(commandLine ? commandLine : "");
  const auto result = qel::platform::runProcess(args, workingDir ? workingDir : "", wait != 0);
  if (!result.started) return kSpawnFailed;
  return wait ? result.exitCode : 0;
}

}  // namespace bromlet
