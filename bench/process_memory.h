#pragma once

// What the benches read of their own process's memory.

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status in KB, such as "VmRSS:" (resident now) or "VmHWM:" (the peak);
// -1 when the system gives none.
inline long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return -1;
}

inline long residentMegabytes() {
    const long kilobytes = statusKilobytes("VmRSS:");
    return kilobytes < 0 ? kilobytes : kilobytes / 1024;
}

}  // namespace bench
