#pragma once

#include <cstdint>
#include <optional>

namespace common {

// The seconds since 1970 of a local date and time taken as standard time: what std::mktime
// returns for the fields with daylight saving marked as not in effect, fields out of their
// ranges carried over as mktime carries them (month 13 is January of the next year). Only results
// from 1970 to 2038-01-19 03:14:07 UTC are given; nullopt for others and where mktime fails.
//
// mktime takes glibc's process-wide time-zone lock and, with TZ unset, reads the zone file's
// status again under it on every call, so that threads converting many dates queue on it. Here
// each thread asks mktime once for each local day it meets and keeps that day's offset, unless
// the offset changes within the day, where it asks mktime for every date.
std::optional<int32_t> standardLocalTime(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                                         int64_t second);

// Makes every thread ask mktime again from now on, as after a change of the time zone; the
// offsets kept belong to the zone of the moment they were asked. A change of TZ is seen anyway.
void forgetLocalTimeOffsets();

}  // namespace common
