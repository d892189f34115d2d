#pragma once

#include <cstdint>
#include <string>

#include "common/date_text.h"

namespace info {

// A byte count as "512 B.", " 42 B.", "1.50 KB." or "3.00 MB." (megabytes from whole
// kilobytes); the number is at least 3 characters wide.
std::string formatByteSize(uint64_t bytes);

}  // namespace info
