#pragma once
// The process's resident memory, as the kernel accounts it (Linux).
#include <fstream>
#include <string>

// Resident memory of the process in MB: now (field "VmRSS:") or its peak
// ("VmHWM:").
inline double residentMB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
  return 0.0;
}

// The peak (VmHWM) starts again from the memory resident now.
inline void resetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
