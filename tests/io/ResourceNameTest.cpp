/*
 * Checks that IsNameInsideFolder accepts relative names and rejects parent steps, rooted paths and
 * drive prefixes. Each UTF-8 case is converted first, so a trailing 5C byte inside a character is
 * not taken as a separator.
 */
#include <gtest/gtest.h>

#include "io/ResourceName.h"
#include "utility/TextConversion.h"

TEST(ResourceNameTest, NamesStayInsideTheirFolder) {
    const struct {
        const char* utf8;
        bool inside;
    } cases[] = {
        {"room.png", true}, {"sub\\room.png", true}, {"a..b.png", true},
        {"ソ..", true},  // "ソ" is 83 5C: its second byte is no separator
        {"表..", true},  // 95 5C
        {"..", false},      {"../x.png", false},     {"a\\..\\..\\x.png", false},
        {"a/..", false},    {"\\x.png", false},      {"/etc/passwd", false},
        {"C:x.png", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IO::IsNameInsideFolder(Utility::Utf8ToString(c.utf8)), c.inside) << c.utf8;
}
