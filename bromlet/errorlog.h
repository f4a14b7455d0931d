#pragma once
#include <ctime>
#include <string>

namespace bromlet {

// The log line for a caller's text and a system message taken at time when:
// only the message's first line is kept, without carriage returns.
std::string errorLogLine(const char* text, const char* systemMessage, const std::tm& when);

// Appends "Mmm/dd/yyyy hh:mm:ss> text: <first line of the system's text for
// errno>" to szErrorLogFile and, with showBox, shows the system's text in a
// warning box captioned text. Does nothing at all while szErrorLogFile is empty.
void LogLastError(const char* text, int showBox);

}  // namespace bromlet
