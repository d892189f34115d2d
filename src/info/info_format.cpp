/*
 * Turns a byte count into a short text, in bytes, kilobytes or megabytes by size.
 */
#include "info/info_format.h"

#include <cstdio>

namespace info {

namespace {

constexpr uint64_t kKilobyte = 1024;
constexpr uint64_t kMegabyte = kKilobyte * kKilobyte;

}  // namespace

std::string formatByteSize(uint64_t bytes) {
    char text[48];
    // The limits are exclusive: 1023 stays in bytes, 1024 becomes 1.00 KB.
    if (bytes < kKilobyte)
        std::snprintf(text, sizeof text, "%3u B.", unsigned(bytes));
    else if (bytes < kMegabyte)
        std::snprintf(text, sizeof text, "%3.2f KB.", double(bytes) / kKilobyte);
    else
        std::snprintf(text, sizeof text, "%3.2f MB.", double(bytes / kKilobyte) / kKilobyte);
    return text;
}

}  // namespace info
