/*
 * Builds one log line from a caller's text and the system's message for errno, and appends it to
 * the log file.
 */
#include "bromlet/errorlog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "bromlet/constants.h"
#include "bromlet/files.h"
#include "bromlet/lifecycle.h"
#include "bromlet/strings.h"
#include "platform/prompter.h"

namespace bromlet {

std::string errorLogLine(const char* text, const char* systemMessage, const std::tm& when) {
  char firstLine[500];
  // Copied because the next two calls edit the text in place; null becomes empty and anything past
  // 499 characters is cut.
  std::snprintf(firstLine, sizeof firstLine, "%s", systemMessage ? systemMessage : "");
  ReplaceInString(firstLine, "\r", "", sizeof firstLine);
  rmNL(firstLine);
  char line[1200];
  // tm_year counts from 1900, so 124 prints as 2024.
  std::snprintf(line, sizeof line, "%s/%02d/%4d %02d:%02d:%02d> %s: %s", szMonth[when.tm_mon], when.tm_mday,
                when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec, text ? text : "", firstLine);
  return line;
}

void LogLastError(const char* text, int showBox) {
  // Taken before the library calls below, which may change errno.
  const int error = errno;
  if (szErrorLogFile[0] == '\0') return;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const char* message = std::strerror(error);
  AppendRecord(szErrorLogFile, errorLogLine(text, message, local).c_str());
  if (showBox) qel::platform::showMessage(qel::platform::MessageIcon::Warning, text ? text : "", message);
}

}  // namespace bromlet
