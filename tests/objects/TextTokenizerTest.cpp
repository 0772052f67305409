/*
 * Tests TextTokenizer's static helpers: splitting CP932 text into tokens, matching one tag at a
 * position, and parsing tag attributes into a map. Tokenize appends to the vector it is given, so
 * each case starts with a "kept" token and expects it still first. Tags come out without their
 * angle brackets. All other text comes out as one whole character per token.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/TextTokenizer.h"

namespace {

using Objects::TextTokenizer;
using Tokens = std::vector<std::string>;

struct TokenCase {
    const char* label;
    std::string text;
    Tokens tokens;
};

// A tag needs a closing `>` outside quotes and something inside. A lead byte always takes the next
// byte, even one that looks like a lead byte, `\`, or ASCII. A lone lead byte at the end, and each
// half-width katakana byte, stand alone.
TEST(TextTokenizer, CutsTagsAndWholeCp932Characters) {
    const std::vector<TokenCase> cases = {
        {"two letters, a line break, a letter",
         "\x82\xa0\x82\xa2<br>\x82\xa4",
         {"\x82\xa0", "\x82\xa2", "br", "\x82\xa4"}},
        {"a > inside quotes belongs to the tag",
         "<ruby value=\"a>b\">x",
         {"ruby value=\"a>b\"", "x"}},
        {"a < without > is a letter", "a<b", {"a", "<", "b"}},
        {"an empty quoted run is no tag", "<x\"\">", {"<", "x", "\"", "\"", ">"}},
        {"<> is no tag", "<>", {"<", ">"}},
        {"a lone lead byte at the end is one byte", "a\x82", {"a", "\x82"}},
        {"half-width katakana are one byte", "\xb1\xb2", {"\xb1", "\xb2"}},
        // "＝" is 81 81, "ソ" ends in "\": both stay whole.
        {"second bytes that look like lead bytes or ASCII",
         "\x81\x81\x83\x5c<br>",
         {"\x81\x81", "\x83\x5c", "br"}},
    };
    for (const TokenCase& c : cases) {
        Tokens tokens{"kept"};
        TextTokenizer::Tokenize(c.text, tokens);
        Tokens expected{"kept"};
        expected.insert(expected.end(), c.tokens.begin(), c.tokens.end());
        EXPECT_EQ(tokens, expected) << c.label;
    }
}

// Only at a `<` does MatchTag succeed: it returns the tag's inside and moves position past the
// `>`, from 1 to 5 here. A failed match leaves position where it was.
TEST(TextTokenizer, MatchTagMovesPastTheTagOnlyOnAMatch) {
    std::string token;
    std::size_t position = 1;
    EXPECT_TRUE(TextTokenizer::MatchTag("a<br>b", position, token));
    EXPECT_EQ(token, "br");
    EXPECT_EQ(position, 5u);
    position = 0;
    EXPECT_FALSE(TextTokenizer::MatchTag("a<br>b", position, token));
    EXPECT_EQ(position, 0u);
}

// Blanks around a name and its `=` are skipped, while blanks inside the quotes are kept. Only the
// first value for a name is taken. An empty value or an unclosed quote adds nothing.
TEST(TextTokenizer, AttributesKeepTheFirstValueAndTheBlanksInsideQuotes) {
    struct Case {
        std::string text;
        TextTokenizer::Attributes expected;
    };
    const std::vector<Case> cases = {
        {" value=\"x\" value=\"y\"", {{"value", "x"}}},
        {"  a  =  \" b c \"  z=\"2\"", {{"a", " b c "}, {"z", "2"}}},
        {"value=\"\x82\xa9\x82\xc8\"", {{"value", "\x82\xa9\x82\xc8"}}},  // no blank first
        {" value=\"\"", {}},
        {" value=\"x", {}},
    };
    for (const Case& c : cases) {
        TextTokenizer::Attributes attributes;
        TextTokenizer::ParseAttributes(attributes, c.text);
        EXPECT_EQ(attributes, c.expected) << c.text;
    }
    TextTokenizer::Attributes attributes{{"value", "old"}};
    TextTokenizer::ParseAttributes(attributes, " value=\"new\"");
    EXPECT_EQ(attributes.at("value"), "old") << "a name already in the map keeps its value";
}

}  // namespace
