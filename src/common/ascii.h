#pragma once

#include <cstdint>
#include <string>

namespace common {

// Upper-case ASCII letters to lower case; every other byte, UTF-8 and Latin-1 ones included,
// stays as it is.
constexpr uint8_t lowerAscii(uint8_t byte) { return (byte >= 'A' && byte <= 'Z') ? uint8_t(byte - 'A' + 'a') : byte; }

inline bool equalsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(uint8_t(a[i])) != lowerAscii(uint8_t(b[i]))) return false;
    }
    return true;
}

}  // namespace common
