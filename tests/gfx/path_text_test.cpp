#include <gtest/gtest.h>

#include <string>

#include "gfx/path_text.h"

// File names are the file system's bytes: a name that is not UTF-8 must still show, never empty.
TEST(PathText, ShowsUtf8AsUtf8AndAnyOtherBytesAsLatin1) {
    struct Case {
        std::string bytes;
        std::wstring shown;
    } cases[] = {
        {"", L""},
        {"/home/ann/Pictures/IMG_0001.JPG", L"/home/ann/Pictures/IMG_0001.JPG"},
        {"/photos/Gr\xc3\xbc\xc3\x9f" "e", L"/photos/Gr\u00fc\u00dfe"},
        {"/photos/Gr\xfc\xdf" "e", L"/photos/Gr\u00fc\u00dfe"},  // Latin-1 bytes
        {"\xff", L"\u00ff"},
        {"caf\xc3", L"caf\u00c3"},  // cut UTF-8 sequence
    };
    for (const Case& c : cases) EXPECT_EQ(gfx::pathText(c.bytes).ToStdWstring(), c.shown) << c.bytes;
}
