#include <gtest/gtest.h>

#include "io/PathString.h"

namespace {

struct PathCase {
    const char* path;
    const char* lower;
    const char* slashed;  // ToSlashPath of `path`
    std::size_t replaced;
};

TEST(PathString, AsciiOnlyAndNeverASecondByte) {
    const PathCase cases[] = {
        {"Texture\\BG\\Bg01.PNG", "texture\\bg\\bg01.png", "Texture/BG/Bg01.PNG", 2},
        // "ソ" is 83 5C: its second byte is no separator.
        {"Scenario\\\x83\x5c\\a.TXT", "scenario\\\x83\x5c\\a.txt", "Scenario/\x83\x5c/a.TXT", 2},
        // "ア" is 83 41 and "Ａ" (full width) 82 60: second bytes that look like capitals.
        {"\x83\x41\x82\x60\\B", "\x83\x41\x82\x60\\b", "\x83\x41\x82\x60/B", 1},
        // Half-width katakana are single bytes and stay as they are.
        {"\xB1\\Z", "\xB1\\z", "\xB1/Z", 1},
        // A lead byte at the very end has no second byte to skip.
        {"A\\\x83", "a\\\x83", "A/\x83", 1},
        {"", "", "", 0},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(IO::ToLowerPath(c.path), c.lower) << c.path;
        std::string slashed = c.path;
        EXPECT_EQ(IO::ToSlashPath(slashed), c.replaced) << c.path;
        EXPECT_EQ(slashed, c.slashed) << c.path;
    }
}

}  // namespace
