#pragma once

#include <cstdint>
#include <string>

// A picture date (seconds since 1970) in local time as "05/01/05 - 14:03": day, month, year
// within the century, hour and minute, two digits each. The information book and the album
// view's tool tip show dates so.
std::string formatDate(int64_t date);
