/*
 * Reads this process's memory sizes from /proc/self/status, resets their peak, and reads its byte
 * count from /proc/self/io.
 */
#include "ProcessSizes.h"

#include <cstring>
#include <fstream>
#include <string>

size_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  const std::string key = std::string(field) + ":";
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return static_cast<size_t>(std::stoull(line.substr(key.size()))) * 1024;
  return 0;
}

// Writing "5" to clear_refs resets the process's peak resident size to what it holds now.
void RestartPeakBytes() { std::ofstream("/proc/self/clear_refs") << "5"; }

unsigned long long BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string name;
  unsigned long long value = 0;
  while (io >> name >> value)
    if (name == "rchar:") return value;
  return 0;
}
