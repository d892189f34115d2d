#pragma once

#include <cstdint>
#include <string>

namespace common {

// A picture date (seconds since 1970) in local time as "05/01/05 - 14:03": day, month, year
// within the century, hour and minute, two digits each. The information book and the album
// view's tool tip show dates so.
std::string formatDate(int64_t date);

// A date range as the album view's headers show it: "5 Jan. 2005", "5 - 12 Jan. 2005",
// "Jan. - March 2005" or "Dec. 2004 - Jan. 2005", from the first and last dates in local time.
std::string formatDateCaption(int32_t firstDate, int32_t lastDate);

}  // namespace common
