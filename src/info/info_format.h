#pragma once

#include <cstdint>
#include <string>

// A picture date (seconds since 1970) in local time as "05/01/05 - 14:03": day, month, year
// within the century, hour and minute, two digits each.
std::string formatDate(int64_t date);

// A byte count as "512 B.", " 42 B.", "1.50 KB." or "3.00 MB." (megabytes from whole
// kilobytes); the number is at least 3 characters wide.
std::string formatByteSize(uint64_t bytes);
