#pragma once
// Time stamps of the collection log.
#include <ctime>
#include <string>

namespace qel {

// "MMM/dd/yyyy hh:mm:ss" with English month abbreviations, whatever the locale.
std::string formatLogTime(std::time_t when);

}  // namespace qel
