#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "utility/TextConversion.h"

namespace {

// Test texts are written in UTF-8 (the source encoding) and turned into engine strings.
std::string Cp932(std::string_view utf8) { return Platform::Utf8ToCp932(utf8).value(); }

TEST(TextConversionTest, Cp932RoundTrips) {
    struct Case {
        std::u16string wide;
        std::string cp932;
    };
    const Case cases[] = {
        {u"", ""},
        {u"save01.dat", "save01.dat"},
        {u"背景下", "\x94\x77\x8c\x69\x89\xba"},
        {u"最前面", "\x8d\xc5\x91\x4f\x96\xca"},
        {u"ソ", "\x83\x5c"},            // second byte is '\'
        {u"①№", "\x87\x40\x87\x82"},    // NEC row 13
        {u"髙纊", "\xfb\xfc\xfa\x5c"},  // IBM extensions
        {u"～", "\x81\x60"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utility::WideToString(c.wide), c.cp932);
        EXPECT_EQ(Utility::StringToWide(c.cp932), c.wide);
    }
}

TEST(TextConversionTest, WaveDashComesBackAsFullwidthTilde) {
    // CP932 has one code for U+301C and U+FF5E and reads it back as U+FF5E.
    const std::string cp932 = Utility::WideToString(u"\u301c");
    EXPECT_EQ(cp932, "\x81\x60");
    EXPECT_EQ(Utility::StringToWide(cp932), u"\uff5e");
}

TEST(TextConversionTest, ConversionFailuresAndNulsGiveShortResults) {
    EXPECT_EQ(Utility::WideToString(u"a\uD55Cb"), "");  // Hangul has no CP932 form
    EXPECT_EQ(Utility::StringToWide("a\x81"), u"");     // cut double-byte character
    EXPECT_EQ(Utility::ToUtf8("a\xa0"), "");            // unassigned byte
    EXPECT_EQ(Utility::WideToString(std::u16string_view(u"ab\0cd", 5)), "ab");
    EXPECT_EQ(Utility::StringToWide(std::string_view("ab\0cd", 5)), u"ab");
}

TEST(TextConversionTest, ToUtf8ConvertsPathsPastTheOldLimit) {
    std::string utf8 = "Resource/";
    for (int i = 0; i < 300; ++i) utf8 += "背";
    utf8 += ".png";
    const std::string path = Cp932(utf8);
    ASSERT_GT(path.size(), 600u);
    EXPECT_EQ(Utility::ToUtf8(path), utf8);
}

TEST(TextConversionTest, SplitStringWalksCharacters) {
    struct Case {
        std::string text;
        std::string delimiters;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {" a , b ,, c ", ",", {"a", "b", "c"}},
        {",,a,", ",", {"a"}},
        {"a, ,b", ",", {"a", "", "b"}},  // a blank item is kept; only a run of delimiters is not
        {"a;b,c", ";,", {"a", "b", "c"}},
        {"", ",", {}},
        {",,", ",", {}},
        {"a b", "", {"a b"}},
        // The second byte of "ソ" is '\' and of "、" is 'A': neither is a delimiter.
        {Cp932("ソ\\x\\ソ"), "\\", {Cp932("ソ"), "x", Cp932("ソ")}},
        {Cp932("x、yAz"), "A", {Cp932("x、y"), "z"}},
        // Double-byte delimiters, and only ASCII white space is stripped.
        {Cp932("甲、 乙 、　丙"), Cp932("、"), {Cp932("甲"), Cp932("乙"), Cp932("　丙")}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out = {"kept"};
        Utility::SplitString(out, c.text, c.delimiters);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(out, expected) << c.text;
    }
}

TEST(TextConversionTest, NumberedNames) {
    EXPECT_EQ(Utility::AppendTwoDigits("font", 9), "font09");
    EXPECT_EQ(Utility::AppendTwoDigits("font", 0), "font00");
    EXPECT_EQ(Utility::AppendTwoDigits("font", 123), "font123");
    EXPECT_EQ(Utility::AppendTwoDigits("font", -5), "font-5");
    EXPECT_EQ(Utility::FormatNameNumber("chara", 3), "chara3");
    EXPECT_EQ(Utility::FormatNameNumber("chara", -12), "chara-12");
}

TEST(TextConversionTest, GetNamePrefix) {
    const std::pair<std::string, std::string> cases[] = {
        {"word12", "word"},
        {"a1b2", "a"},
        {"123", "1"},
        {"abc", ""},
        {"1", ""},
        {"", ""},
        {Cp932("背景3"), Cp932("背景")},
    };
    for (const auto& [name, prefix] : cases) {
        EXPECT_EQ(Utility::GetNamePrefix(name), prefix) << name;
    }
}

TEST(TextConversionTest, ToSystemPhotoName) {
    const std::pair<std::string, std::string> cases[] = {
        {Cp932("フォト3"), Cp932("フォトS3")},
        {Cp932("フォト"), Cp932("フォトS")},
        {Cp932("xフォトyフォト"), Cp932("xフォトSyフォト")},
        {"photo3", ""},
        {"", ""},
        {Cp932("フォ"), ""},
        // The bytes of "フォト" appear from the second byte of "ャ" on, not on a boundary.
        {Cp932("ャtォト"), ""},
    };
    for (const auto& [name, system] : cases) {
        EXPECT_EQ(Utility::ToSystemPhotoName(name), system) << name;
    }
}

TEST(TextConversionTest, UnknownFontIsNotInstalled) {
    EXPECT_FALSE(Utility::IsFontInstalled("Tessel No Such Face 7f3a"));
    EXPECT_FALSE(Utility::IsFontInstalled(""));
}

}  // namespace
