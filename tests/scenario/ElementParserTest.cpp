#include <gtest/gtest.h>

#include <boost/regex.hpp>
#include <random>
#include <string>
#include <vector>

#include "scenario/ElementParser.h"
#include "scenario/ScenarioTestText.h"

namespace {

using ScenarioTest::Render;
using ScenarioTest::Sjis;

std::string Parse(const std::string& line) {
    std::vector<Scenario::Element> elements;
    Scenario::ElementParser().ParseLine(line, elements);
    return Render(elements);
}

struct LineCase {
    const char* line;  // UTF-8; converted to CP932
    const char* elements;
};

const LineCase kLines[] = {
    // Tags, letters and the closing line feed.
    {R"(<bgm name="b01">あい)", "{bgm [name=b01],}あい\\n"},
    {"<pb>", "{pb }"},
    {"あ<pb>い", "あ{pb }い\\n"},
    {R"(<se name="a"><pb>)", "{se [name=a],}{pb }"},
    {" \t<pb>\t ", "{pb }"},
    {"", ""},
    {" \t　", ""},
    // Full-width spaces at both ends go as well; inside, they are letters.
    {"　あ　い　", "あ　い\\n"},
    // Speakers: the rest of the line, placeholders and all; text may come before.
    {"＠%name%", "{name [value=%name%],}"},
    {"あ＠X", "あ{name [value=X],}\\n"},
    {"＠", "{name [value=],}"},
    {R"(<voice name="v01">＠灯守<pb>)", R"({voice [name=v01],}{name [value=灯守<pb>],})"},
    // What is not a tag shows as letters.
    {R"(<a b="">)", R"(<a b="">\n)"},
    {"<>", "<>\\n"},
    {"a<b", "a<b\\n"},
    {R"(<a b="x>)", R"(<a b="x>\n)"},
    // Quoted ">" stays in the value; a repeated attribute keeps its first value; a loose
    // word joins the next attribute's name.
    {R"(<a b="x>y">)", "{a [b=x>y],}"},
    {R"(<a x="1" x="2">)", "{a [x=1],}"},
    {R"(<t foo a="1">)", "{t [foo a=1],}"},
    {R"(< t  a = "1"  b="2" junk>)", "{t [a=1],[b=2],}"},
    {"<>>", "{> }"},
    // Second bytes "\" "[" "]" "|" inside tags and text: ソ 835C, ゼ 835B, ゾ 835D,
    // ポ 837C, 表 955C.
    {R"(<set name="ソ表ゼ" face="ゾ|ポ">ソゼゾポ表)",
     "{set [face=ゾ|ポ],[name=ソ表ゼ],}ソゼゾポ表\\n"},
    {R"(<ソ a="ゼ">)", "{ソ [a=ゼ],}"},
};

TEST(ElementParser, LinesBecomeElements) {
    for (const LineCase& c : kLines) EXPECT_EQ(Parse(Sjis(c.line)), Sjis(c.elements)) << c.line;
}

TEST(ElementParser, MarksAreFoundOnlyOnCharacterBoundaries) {
    // 求 8B81 + 諭 9740 hides the bytes of "＠" (8197); 早 9181 + "@" hides those of "　"
    // (8140) at the end, where trimming looks.
    EXPECT_EQ(Parse(Sjis("求諭")), Sjis("求諭\\n"));
    EXPECT_EQ(Parse(Sjis("早@")), Sjis("早@\\n"));
    // A lead byte cut off by the end of the line is one letter of one byte.
    std::vector<Scenario::Element> elements;
    Scenario::ElementParser().ParseLine("a\x82", elements);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[1].GetAttribute("value"), "\x82");
}

TEST(ElementParser, TagsLongerThanTheBoundAreLetters) {
    const std::string value(Scenario::ElementParser::kMaxTagLength - 6, 'v');
    const std::string fits = "<a b=\"" + value + "\">";  // tag text of exactly the bound
    ASSERT_EQ(fits.size() - 2, Scenario::ElementParser::kMaxTagLength);
    EXPECT_EQ(Parse(fits), "{a [b=" + value + "],}");

    const std::string tooLong = "<a b=\"" + value + "v\">";
    EXPECT_EQ(Parse(tooLong), tooLong + "\\n");

    // The attribute expression on the longest tag that has none: bounded work, no attribute.
    const std::string noEquals =
        "<a " + std::string(Scenario::ElementParser::kMaxTagLength - 2, 'x') + ">";
    EXPECT_EQ(Parse(noEquals), "{a }");

    // A line of any length with unclosed tags is read in bounded time, as letters.
    const std::string unclosed = std::string(1 << 16, '<') + "\"a\"";
    std::vector<Scenario::Element> elements;
    Scenario::ElementParser().ParseLine(unclosed, elements);
    EXPECT_EQ(elements.size(), unclosed.size() + 1);
}

// The attributes of a tag are those of the expression \s*(.+?)\s*=\s*"(.+?)" searched left
// to right, which the parser matches by hand: compared with the expression itself on every
// kind of text the tag can hold, quotes and "=" without partners included.
TEST(ElementParser, AttributesAreThoseOfTheAttributeExpression) {
    static const boost::regex kAttribute(R"(\s*(.+?)\s*=\s*\"(.+?)\")");
    std::mt19937 random(20240611);
    const std::string alphabet = " \t\n=\"ab";
    for (int n = 0; n < 40000; ++n) {
        std::string rest = " ";
        const int length = static_cast<int>(random() % 14);
        for (int i = 0; i < length; ++i) rest += alphabet[random() % alphabet.size()];

        Scenario::Element expected("t");
        for (boost::sregex_iterator match(rest.begin(), rest.end(), kAttribute), end; match != end;
             ++match)
            expected.SetAttribute((*match)[1].str(), (*match)[2].str());
        const Scenario::Element parsed = Scenario::ElementParser().ParseTag("t" + rest);
        ASSERT_EQ(parsed.SerializeAttributes(), expected.SerializeAttributes())
            << "[" << rest << "]";
    }
}

struct AttributeCase {
    const char* text;
    const char* attributes;  // as serialised again
};

TEST(Element, AttributeTextIsReadLeftToRight) {
    const AttributeCase cases[] = {
        {"", ""},
        {"[a=x=y],", "[a=x=y],"},
        {"junk[b=2],[a=1],tail", "[a=1],[b=2],"},
        {"[a=1],[a=2],", "[a=1],"},
        {"[=a=b],", "[=a=b],"},    // the name holds one character before its "="
        {"[a=],x],", "[a=],x],"},  // and so does the value before its "],"
        {"[a=1]", ""},
        {"[a=],", ""},
        {"[ab],", ""},
        // "]," made of a second byte and a comma does not end the value: ゾ is 835D.
        {"[ゼ=ゾ,ソ],[ポ=表],", "[ゼ=ゾ,ソ],[ポ=表],"},
    };
    for (const AttributeCase& c : cases) {
        Scenario::Element element;
        element.ParseAttributes(Sjis(c.text));
        EXPECT_EQ(element.SerializeAttributes(), Sjis(c.attributes)) << c.text;
    }
}

TEST(Element, AttributeTextRoundTrip) {
    Scenario::Element element("se", 12);
    element.SetAttribute("time", "500");
    element.SetAttribute("name", "se01");
    element.SetAttribute("name", "ignored");
    element.SetAttribute(Sjis("ソ"), Sjis("ゾ,ゼ]ポ|表\\"));
    const std::string text = element.SerializeAttributes();
    EXPECT_EQ(text.substr(0, 24), "[name=se01],[time=500],[");

    Scenario::Element restored;
    restored.ParseAttributes(text);
    EXPECT_EQ(restored.attributes, element.attributes);
    EXPECT_EQ(restored.GetAttribute("absent"), "");

    // The text form cannot carry "],": the value is cut there.
    Scenario::Element cut;
    cut.SetAttribute("v", "x],y");
    Scenario::Element read;
    read.ParseAttributes(cut.SerializeAttributes());
    EXPECT_EQ(read.GetAttribute("v"), "x");
}

}  // namespace
