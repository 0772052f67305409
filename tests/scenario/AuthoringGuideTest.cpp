// The game author's manual (docs/authoring.md) against the engine: every example script line
// parses into commands the engine knows, with no tag that would show on screen as text, and
// every registered command is documented.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "scenario/CommandManager.h"
#include "scenario/ElementParser.h"
#include "scenario/EngineCommands.h"
#include "utility/TextConversion.h"

namespace {

std::string Manual() {
    std::ifstream in(TESSEL_SOURCE_DIR "/docs/authoring.md", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The lines of the manual's script examples (fenced as "ts"), UTF-8.
std::vector<std::string> ExampleLines(const std::string& manual) {
    std::vector<std::string> lines;
    std::istringstream in(manual);
    bool inExample = false;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("```")) {
            inExample = !inExample && line == "```ts";
            continue;
        }
        if (inExample && !line.empty()) lines.push_back(line);
    }
    return lines;
}

// Keywords the manual documents: every "**`keyword`" and every "`keyword`" after " / ".
std::set<std::string> DocumentedKeywords(const std::string& manual) {
    static const std::regex documented(R"(\*\*`([a-z/]+)`(?: / `([a-z/]+)`)*)");
    static const std::regex keyword("`([a-z/]+)`");
    std::set<std::string> keywords;
    for (std::sregex_iterator it(manual.begin(), manual.end(), documented), end; it != end; ++it) {
        const std::string heading = it->str();
        for (std::sregex_iterator k(heading.begin(), heading.end(), keyword); k != end; ++k)
            keywords.insert((*k)[1]);
    }
    return keywords;
}

class AuthoringGuideTest : public testing::Test {
protected:
    void SetUp() override {
        m_manual = Manual();
        ASSERT_FALSE(m_manual.empty()) << "docs/authoring.md not found";
        ScenarioTest::EngineCommands::Initialize(m_commands);
    }

    std::string m_manual;
    Scenario::CommandManager m_commands;
};

TEST_F(AuthoringGuideTest, EveryExampleLineParsesIntoCommandsTheEngineKnows) {
    const std::vector<std::string> lines = ExampleLines(m_manual);
    ASSERT_GT(lines.size(), 60u);
    const Scenario::ElementParser parser;
    std::set<std::string> used;
    for (const std::string& line : lines) {
        std::vector<Scenario::Element> elements;
        parser.ParseLine(Utility::Utf8ToString(line), elements);
        ASSERT_FALSE(elements.empty()) << line;
        for (const Scenario::Element& element : elements) {
            if (element.name == "letter") {
                EXPECT_NE(element.GetAttribute("value"), "<") << "a broken tag in: " << line;
                continue;
            }
            used.insert(element.name);
            if (element.name == "name" || element.name == "block") continue;
            EXPECT_NE(m_commands.GetCommand(element.name), nullptr)
                << "unknown command " << element.name << " in: " << line;
        }
    }
    // The examples show the commands a script is made of, not only a few.
    for (const char* keyword : {"set", "pb", "name", "select", "case", "if", "jump", "effect"})
        EXPECT_TRUE(used.contains(keyword)) << keyword;
}

TEST_F(AuthoringGuideTest, EveryRegisteredCommandIsDocumented) {
    const std::set<std::string> documented = DocumentedKeywords(m_manual);
    std::size_t registered = 0;
    for (const std::string& keyword : documented) {
        if (m_commands.GetCommand(keyword))
            ++registered;
        else
            EXPECT_EQ(keyword, "block") << "the manual documents no such command";
    }
    EXPECT_EQ(registered, m_commands.GetCount()) << "a command is missing from the manual";
}

}  // namespace
