#include <gtest/gtest.h>

#include "info/info_format.h"
#include "info_test_support.h"

using info_test::localDate;

TEST(FormatDate, WritesDayMonthYearHourAndMinuteInTwoDigits) {
    struct Case {
        int32_t date;
        const char* text;
    };
    const Case cases[] = {
        {localDate(2005, 1, 5, 14, 3), "05/01/05 - 14:03"},
        {localDate(1999, 12, 31, 23, 59), "31/12/99 - 23:59"},
        {localDate(2010, 10, 10, 0, 0), "10/10/10 - 00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(common::formatDate(c.date), c.text);
}

TEST(FormatByteSize, PicksBytesKilobytesOrMegabytes) {
    struct Case {
        uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "  0 B."},
        {42, " 42 B."},
        {512, "512 B."},
        {1023, "1023 B."},
        {1024, "1.00 KB."},
        {1536, "1.50 KB."},
        {1048575, "1024.00 KB."},  // rounded, still below a megabyte
        {3145728, "3.00 MB."},
        {1234567, "1.18 MB."},
        // Megabytes count whole kilobytes: 1 MiB + 1023 bytes is 1 MiB.
        {1048576 + 1023, "1.00 MB."},
        // Beyond 32 bits, as the sum of a large selection can be.
        {5ull << 30, "5120.00 MB."},
    };
    for (const Case& c : cases) EXPECT_EQ(info::formatByteSize(c.bytes), c.text) << c.bytes;
}
