#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/ScenarioParser.h"
#include "scenario/ScenarioReadAhead.h"
#include "scenario/ScriptTree.h"
#include "variable/PlayData.h"

namespace {

using ScenarioTest::Sjis;

// Lines, 0-based:
// 0 a comment only; 1 a speaker; 2 text with a name and a comment; 3 page break;
// 4 "//" inside a quoted value, which cuts the tag open; 5 a speaker after a full-width
// space, so substituted; 6 a speaker at the first byte, kept; 7 text around a page break;
// 8 a wait; 9 the last text.
constexpr const char* kMainScript =
    "// comment only\n"
    "＠灯守\n"
    "ようこそ、%name%さん。 // greeting\n"
    "<pb>\n"
    "<se name=\"a//b\">あ\n"
    "　＠%name%\n"
    "＠%name%\n"
    "あ<pb>い\r\n"
    "<wait time=\"10\">\n"
    "終わり";

constexpr const char* kGivenName = "灯";

const std::vector<std::string> kMainBlocks = {
    "|1|{name [value=灯守],}|2|ようこそ、灯さん。\\n|3|{pb }",
    "|4|<se name=\"a\\n|5|{name [value=灯],}|6|{name [value=%name%],}"
    "|7|あ{pb }い\\n",
    "|8|{wait [time=10],}",
    "|9|終わり\\n|10|{scenarioend }",
};

// Drains a queue: "|line|" before each element whose line differs from the one before.
std::string Drain(Scenario::ElementCollector& queue) {
    std::vector<Scenario::Element> elements;
    std::string text;
    int line = -1;
    while (auto element = queue.Pop()) {
        if (element->line != line) {
            text += ScenarioTest::Render(elements) + "|" + std::to_string(element->line) + "|";
            elements.clear();
            line = element->line;
        }
        elements.push_back(std::move(*element));
    }
    return text + ScenarioTest::Render(elements);
}

std::vector<std::string> Sjis(const std::vector<std::string>& utf8) {
    std::vector<std::string> cp932;
    for (const std::string& text : utf8) cp932.push_back(Sjis(text));
    return cp932;
}

// Every script is read the same from loose files and from the archive.
class ScenarioReaderTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        m_tree.Write("main", kMainScript);
        m_tree.Write("three", "a\nb\nc");
        m_tree.Write("empty", "");
        if (GetParam()) m_tree.Pack();
        m_play.firstName = Sjis(kGivenName);
    }

    std::vector<std::string> ReadBlocks(const std::string& name) {
        Scenario::ScenarioParser parser;
        EXPECT_TRUE(parser.Open(name));
        std::vector<std::string> blocks;
        for (bool more = true; more;) {
            Scenario::ElementCollector queue;
            more = parser.ParseBlock(queue);
            blocks.push_back(Drain(queue));
        }
        EXPECT_FALSE(parser.IsOpen());
        EXPECT_EQ(parser.GetLineCounter(), 0);
        return blocks;
    }

    // Every block the read-ahead gives from a start, the run queue drained before each swap.
    std::vector<std::string> ReadAhead(const std::string& name, int line) {
        std::vector<std::string> blocks;
        if (!m_reader.Start(name, line)) return blocks;
        while (!m_reader.GetRunQueue().IsEmpty()) {
            blocks.push_back(Drain(m_reader.GetRunQueue()));
            m_reader.StartParseThread();
        }
        return blocks;
    }

    ScenarioTest::ScriptTree m_tree;
    Variable::PlayData m_play;
    Scenario::ScenarioReadAhead m_reader;
};

TEST_P(ScenarioReaderTest, BlocksEndAfterTheLineOfEachPageBreakOrWait) {
    EXPECT_EQ(ReadBlocks("main"), Sjis(kMainBlocks));
    EXPECT_EQ(ReadBlocks("three"),
              (std::vector<std::string>{"|0|a\\n|1|b\\n|2|c\\n|3|{scenarioend }"}));
    EXPECT_EQ(ReadBlocks("empty"), (std::vector<std::string>{"|0|{scenarioend }"}));
}

TEST_P(ScenarioReaderTest, TheWorkerReadsEachNextBlockWhileTheRunQueueIsUsed) {
    EXPECT_EQ(ReadAhead("main", 0), Sjis(kMainBlocks));
    // The script has ended: no worker starts however often the run queue is refilled.
    EXPECT_FALSE(m_reader.IsWorkerStarted());
    m_reader.StartParseThread();
    EXPECT_FALSE(m_reader.IsWorkerStarted());
    EXPECT_TRUE(m_reader.GetRunQueue().IsEmpty());

    // Started at a line: the first block begins there; beyond the end only the end remains.
    EXPECT_EQ(ReadAhead("main", 7),
              Sjis(std::vector<std::string>{"|7|あ{pb }い\\n", kMainBlocks[2], kMainBlocks[3]}));
    EXPECT_EQ(ReadAhead("main", 100), (std::vector<std::string>{"|10|{scenarioend }"}));
}

TEST_P(ScenarioReaderTest, AMissingScriptIsLoggedOnceAndStartsNothing) {
    ASSERT_EQ(ReadAhead("main", 0).size(), kMainBlocks.size());
    m_reader.Start("main");  // a running script is stopped by the failed start
    m_tree.StartLog();

    EXPECT_FALSE(m_reader.Start("missing"));
    EXPECT_TRUE(m_reader.GetRunQueue().IsEmpty());
    EXPECT_FALSE(m_reader.IsWorkerStarted());
    for (int frame = 0; frame < 3; ++frame) {
        m_reader.StartParseThread();
        EXPECT_FALSE(m_reader.IsWorkerStarted());
        EXPECT_TRUE(m_reader.GetRunQueue().IsEmpty());
    }
    const std::string log = m_tree.GetLog();
    const std::string line = "scenario open error(";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_NE(log.find("missing.ts)"), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << "logged once: " << log;
}

TEST_P(ScenarioReaderTest, StopJoinsTheWorkerAndEmptiesBothQueues) {
    ASSERT_TRUE(m_reader.Start("main"));
    m_reader.Stop();  // the worker may still be reading the second block
    EXPECT_FALSE(m_reader.IsWorkerStarted());
    EXPECT_TRUE(m_reader.GetRunQueue().IsEmpty());
    m_reader.StartParseThread();
    EXPECT_TRUE(m_reader.GetRunQueue().IsEmpty()) << "the fill queue was emptied too";

    EXPECT_EQ(ReadAhead("main", 0), Sjis(kMainBlocks));
}

TEST_P(ScenarioReaderTest, ARefillBeforeTheRunQueueIsEmptyKeepsTheOrder) {
    ASSERT_TRUE(m_reader.Start("main"));
    m_reader.StartParseThread();
    EXPECT_EQ(Drain(m_reader.GetRunQueue()), Sjis(kMainBlocks[0] + kMainBlocks[1]));
    m_reader.StartParseThread();
    EXPECT_EQ(Drain(m_reader.GetRunQueue()), Sjis(kMainBlocks[2]));
}

INSTANTIATE_TEST_SUITE_P(LooseAndPacked, ScenarioReaderTest, testing::Bool(),
                         [](const auto& info) { return info.param ? "Packed" : "Loose"; });

// The names go into the line before it is parsed: "%name%", then "%family%", in passes while
// a pass finds one; a name that holds its own placeholder goes in once.
TEST(ScenarioParser, NamesAreSubstitutedInPassesBeforeTheLineIsParsed) {
    ScenarioTest::ScriptTree tree;
    tree.Write("s", "");
    Variable::PlayData play;
    const struct {
        const char* first;
        const char* family;
        const char* line;
        const char* substituted;
    } cases[] = {
        {"灯", "水守", "%family%%name%は<x a=\"%name%\">", "水守灯は<x a=\"灯\">"},
        {"%name%", "水守", "a%name%b", "a%name%b"},
        {"%na", "水守", "%name%me%", "%na"},  // the first pass joins "%na" and "me%"
        {"%family%", "水守", "%name%", "水守"},
        {"", "", "%name%%family%x", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        play.firstName = Sjis(c.first);
        play.familyName = Sjis(c.family);
        Scenario::ScenarioParser parser;
        ASSERT_TRUE(parser.Open("s"));
        std::string line = Sjis(c.line);
        parser.SubstituteNames(line);
        EXPECT_EQ(line, Sjis(c.substituted));
    }
}

TEST(ScenarioReadAhead, ALongScriptArrivesInOrderBlockByBlock) {
    ScenarioTest::ScriptTree tree;
    std::string script;
    constexpr int kPages = 500;
    for (int page = 0; page < kPages; ++page)
        script += "＠話者\n" + std::to_string(page) + "ページ目の文。\n<pb>\n";
    tree.Write("long", script);

    Scenario::ScenarioReadAhead reader;
    ASSERT_TRUE(reader.Start("long"));
    int blocks = 0;
    int nextLine = 0;
    bool ended = false;
    while (!reader.GetRunQueue().IsEmpty()) {
        ++blocks;
        while (auto element = reader.GetRunQueue().Pop()) {
            ASSERT_GE(element->line, nextLine - 1);
            ASSERT_LE(element->line, nextLine);
            nextLine = element->line + 1;
            ended = element->name == "scenarioend";
        }
        reader.StartParseThread();
    }
    EXPECT_EQ(blocks, kPages + 1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(nextLine, kPages * 3 + 1);
}

TEST(ScenarioReadAhead, AnOverlongLineIsCutAtACharacterAndTheScriptGoesOn) {
    // A megabyte on one line, read by the worker; the cut falls inside a two-byte character.
    std::string huge = "x";
    while (huge.size() < 1024 * 1024) huge += "あ";
    ScenarioTest::ScriptTree tree;
    tree.Write("huge", "a<pb>\n" + huge + "\nb<pb>\n");
    tree.StartLog();
    Scenario::ScenarioReadAhead reader;
    ASSERT_TRUE(reader.Start("huge"));
    EXPECT_EQ(Drain(reader.GetRunQueue()), "|0|a{pb }\\n");
    reader.StartParseThread();

    std::vector<std::string> letters;
    std::string rest;
    while (auto element = reader.GetRunQueue().Pop()) {
        if (element->line == 1)
            letters.push_back(element->GetAttribute("value"));
        else
            rest += std::to_string(element->line) + ":" + element->name + ",";
    }
    const std::size_t wide = (Scenario::ScenarioParser::kMaxLineBytes - 1) / 2;
    ASSERT_EQ(letters.size(), 1 + wide + 1);
    EXPECT_EQ(letters.front(), "x");
    EXPECT_EQ(letters[wide], Sjis("あ"));
    EXPECT_EQ(letters.back(), "\n");
    EXPECT_EQ(rest, "2:letter,2:pb,2:letter,");
    const std::string log = tree.GetLog();
    EXPECT_NE(log.find("scenario line too long(line 2, cut to " + std::to_string(1 + 2 * wide) +
                       " bytes)"),
              std::string::npos)
        << log;
}

// A load replays a page's voice only from the line right before its resume line, and of that
// line only the voice: every other voice line, and a command beside the voice, is reported
// once, with its line counted from 1.
TEST(ScenarioParser, AVoiceALoadWillNotReplayIsReported) {
    ScenarioTest::ScriptTree tree;
    tree.Write("voices",
               std::string("<voice name=\"a001\">\n"                    // 1: before the speaker
                           "＠灯守\nあ\n<pb>\n"                         // 2-4
                           "<voice name=\"a002\">\n"                    // 5: a command between
                           "<se name=\"bell\">\n＠灯守\nい\n<pb>\n"     // 6-9
                           "<voice name=\"a003\">\n"                    // 10: before narration
                           "う\n<pb>\n"                                 // 11-12
                           "<voice name=\"a004\">\n"                    // 13: a blank line between
                           "\n＠灯守\nえ\n<pb>\n"                       // 14-17
                           "<voice name=\"a005\">＠灯守\n"              // 18: on the speaker line
                           "<se name=\"bell\">\nお\n<pb>\n"             // 19-21
                           "<voice name=\"a006\"><se name=\"bell\">\n"  // 22: a command beside
                           "＠灯守\nか\n<pb>\n"));                      // 23-25
    Scenario::ScenarioParser parser;
    ASSERT_TRUE(parser.Open("voices"));
    Scenario::ElementCollector queue;
    while (parser.ParseBlock(queue)) {
    }
    std::string notices;
    for (const std::string& notice : parser.TakeNotices()) notices += notice;
    EXPECT_EQ(notices,
              "voice not replayed on a load (line 5): write it on the line right before the "
              "speaker line\n"
              "voice not replayed on a load (line 13): write it on the line right before the "
              "speaker line\n"
              "commands beside a voice run once (line 22): a load plays only the voice of that "
              "line\n");
}

}  // namespace
