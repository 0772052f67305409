/*
 * Checks which script lines can hold an already-read mark, how marks are set, and how they are
 * stored in and reloaded from the alreadyreaddata table. SetUp writes scripts "a" and "b", gives
 * the manager the setting "dialogue, narration" and creates the table in an in-memory database. A
 * line keeps a mark only when it starts with one of the prefixes and its script is registered.
 * Registration comes from ScanScript, from a parser opening the script, or from a Load whose rows
 * name it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "scenario/AlreadyReadTextManager.h"
#include "scenario/ScenarioParser.h"
#include "scenario/ScriptTree.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"

namespace {

using ScenarioTest::Sjis;

// Page lines with the setting "dialogue, narration": 0, 4, 5, 6, 7, 8.
constexpr const char* kScript =
    "＠話者\n"
    "本文\n"
    "<pb>\n"
    " ＠字下げ\n"
    "<monologue>\n"
    "<monologueX>\n"
    "<mobilephone name=\"x\">\n"
    "<dialogue>\n"
    "<narration a=\"1\">\n"
    "<other>\n";
const std::vector<int> kPageLines = {0, 4, 5, 6, 7, 8};

class AlreadyReadTextManagerTest : public testing::Test {
protected:
    void SetUp() override {
        m_tree.Write("a", kScript);
        m_tree.Write("b", "＠x\n");
        m_marks->SetTextPrefixes("dialogue, narration");
        ASSERT_TRUE(m_db.Open(":memory:"));
        ASSERT_TRUE(m_db.Execute(
            "CREATE TABLE alreadyreaddata (scriptfile TEXT NOT NULL, scriptline INTEGER NOT "
            "NULL, value INTEGER NOT NULL);"));
    }

    // Every row as "script:line=value", in table order.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        const auto select =
            m_db.Prepare("select scriptfile, scriptline, value from alreadyreaddata");
        std::string script;
        while (select->Step()) {
            select->ColumnText(0, script);
            rows.push_back(script + ":" + std::to_string(select->ColumnInt(1)) + "=" +
                           std::to_string(select->ColumnInt(2)));
        }
        return rows;
    }

    std::vector<int> ReadLines(const std::string& script) const {
        std::vector<int> read;
        // This probes past the ten lines of "a", so a mark kept beyond a script's end would show
        // up here too.
        for (int line = 0; line < 12; ++line)
            if (m_marks->IsRead(script, line)) read.push_back(line);
        return read;
    }

    ScenarioTest::ScriptTree m_tree;
    std::unique_ptr<Scenario::AlreadyReadTextManager> m_marks =
        std::make_unique<Scenario::AlreadyReadTextManager>();
    SQLite::Connection m_db;
};

TEST_F(AlreadyReadTextManagerTest, PrefixesFromTheSetting) {
    const struct {
        const char* setting;
        std::vector<std::string> added;
    } cases[] = {
        {"dialogue, narration", {"<dialogue", "<narration"}},
        {"a,b, c", {"<a,b", "<c"}},  // a comma without a space splits nothing
        {"", {}},
        {", x, ", {"<x"}},  // no empty item: "<" would make every tag line a page
    };
    for (const auto& c : cases) {
        // Each call replaces the previous setting rather than adding to it: the same manager gets
        // every case, yet only that case's items follow the three built-in prefixes. Items are
        // split at ", " and each gets "<" in front.
        m_marks->SetTextPrefixes(c.setting);
        std::vector<std::string> expected = {Sjis("＠"), "<monologue", "<mobilephone"};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(m_marks->GetPrefixes(), expected) << c.setting;
    }
}

TEST_F(AlreadyReadTextManagerTest, OnlyPageLinesAreMarked) {
    // Every line from 0 to 11 is marked, yet only the six page lines keep the mark.
    m_marks->ScanScript("a");
    for (int line = 0; line < 12; ++line) m_marks->MarkRead("a", line);
    EXPECT_EQ(ReadLines("a"), kPageLines) << "the indented speaker and plain lines never count";

    // A script that is missing is not registered, and is once it exists.
    m_marks->MarkRead("late", 0);
    EXPECT_FALSE(m_marks->IsRead("late", 0));
    m_marks->ScanScript("late");
    m_tree.Write("late", "＠x\n");
    m_marks->ScanScript("late");
    m_marks->MarkRead("late", 0);
    EXPECT_TRUE(m_marks->IsRead("late", 0));

    m_marks->SetState("a", 4, 0x100);  // the low byte: unread
    EXPECT_FALSE(m_marks->IsRead("a", 4));
    m_marks->Clear();
    EXPECT_EQ(ReadLines("a"), std::vector<int>{});
}

TEST_F(AlreadyReadTextManagerTest, OpeningAScriptRegistersItsPages) {
    Scenario::ScenarioParser parser;
    ASSERT_TRUE(parser.Open("a"));
    m_marks->MarkRead("a", 7);
    EXPECT_TRUE(m_marks->IsRead("a", 7));
}

TEST_F(AlreadyReadTextManagerTest, MarksAreStoredAndReloaded) {
    ASSERT_TRUE(
        m_db.Execute("INSERT INTO alreadyreaddata VALUES ('gone', 0, 1), ('a', 1, 1), ('a', 5, 1), "
                     "('b', 0, 257), ('a', 4294967296, 1);"));
    ASSERT_TRUE(m_marks->Load(m_db));
    EXPECT_EQ(ReadLines("a"), std::vector<int>{5});
    EXPECT_EQ(ReadLines("b"), std::vector<int>{0});
    m_marks->MarkRead("a", 0);

    // Every registered line of every scanned script, by script name and line; rows of
    // missing scripts and of lines that are no pages are gone.
    ASSERT_TRUE(m_marks->Save(m_db));
    // "b:0=1" shows that 257 is stored back as 1, and that unread pages of "a" get rows holding 0.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a:0=1", "a:4=0", "a:5=1", "a:6=0", "a:7=0",
                                                "a:8=0", "b:0=1"}));

    m_marks.reset();
    m_marks = std::make_unique<Scenario::AlreadyReadTextManager>();
    // The prefixes are set again before the load, because they decide which loaded rows are page
    // lines.
    m_marks->SetTextPrefixes("dialogue, narration");
    ASSERT_TRUE(m_marks->Load(m_db));
    EXPECT_EQ(ReadLines("a"), (std::vector<int>{0, 5}));
    EXPECT_EQ(ReadLines("b"), std::vector<int>{0});
}

TEST_F(AlreadyReadTextManagerTest, AFailedSaveLeavesTheTableAsItWas) {
    m_marks->ScanScript("a");
    m_marks->MarkRead("a", 0);
    ASSERT_TRUE(m_marks->Save(m_db));
    const std::vector<std::string> saved = Rows();

    m_marks->MarkRead("a", 8);
    ASSERT_TRUE(m_db.Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON alreadyreaddata WHEN NEW.scriptline = 8 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_FALSE(m_marks->Save(m_db));
    EXPECT_EQ(Rows(), saved);
    EXPECT_TRUE(m_marks->IsRead("a", 8)) << "the marks in memory stay";
    // From here only the marks that could not be read may keep a save from the table.
    ASSERT_TRUE(m_db.Execute("DROP TRIGGER refuse;"));

    m_tree.StartLog();
    // This connection is never opened, so Save and Load both fail on it, and the failed Load
    // writes the logged error.
    SQLite::Connection closed;
    EXPECT_FALSE(m_marks->Save(closed));
    EXPECT_FALSE(m_marks->Load(closed));
    EXPECT_NE(m_tree.GetLog().find("alreadyreaddata load error"), std::string::npos);
    // Marks that could not be read are never stored over.
    m_marks->ScanScript("a");
    // Each save rewrites the whole table, so a save now would replace the stored marks with ones
    // that were never loaded. Rescanning "a" does not lift the refusal.
    EXPECT_FALSE(m_marks->Save(m_db));
    EXPECT_EQ(Rows(), saved);
}

// Every store rewrites the table whole, changed marks or not, so what the table holds is
// always what the marks hold.
TEST_F(AlreadyReadTextManagerTest, EveryStoreRewritesTheTable) {
    // A row no save would write shows whether the table was rewritten.
    const auto hasSentinel = [&] {
        const std::vector<std::string> rows = Rows();
        return std::find(rows.begin(), rows.end(), "sentinel:0=1") != rows.end();
    };
    m_marks->ScanScript("a");
    m_marks->MarkRead("a", 0);
    ASSERT_TRUE(m_marks->Save(m_db));
    ASSERT_TRUE(m_marks->Load(m_db));

    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing after a load", [] {}},
        {"a page read again", [&] { m_marks->MarkRead("a", 0); }},
        {"a new page read", [&] { m_marks->MarkRead("a", 4); }},
        {"nothing after a save", [] {}},
    };
    for (const auto& c : cases) {
        // A fresh sentinel goes in each round: the save must drop it even when nothing changed
        // since the last load or save.
        ASSERT_TRUE(m_db.Execute("INSERT INTO alreadyreaddata VALUES ('sentinel', 0, 1);"));
        c.change();
        ASSERT_TRUE(m_marks->Save(m_db)) << c.what;
        EXPECT_FALSE(hasSentinel()) << c.what;
        // There are six rows, one per page line of "a"; "b" is never registered in this test.
        EXPECT_EQ(Rows().size(), kPageLines.size()) << c.what;
    }
}

TEST_F(AlreadyReadTextManagerTest, AnotherThreadCannotWriteMarks) {
    m_marks->ScanScript("a");
    // Every call in this thread must change nothing: "b" is not registered, "a" gets no mark or
    // state, and Clear does nothing.
    std::thread([&] {
        m_marks->ScanScript("b");
        m_marks->MarkRead("a", 0);
        m_marks->SetState("a", 4, 1);
        m_marks->Clear();
    }).join();
    EXPECT_EQ(ReadLines("a"), std::vector<int>{});
    m_marks->MarkRead("a", 0);
    // This also shows that the other thread's Clear did not unregister "a".
    EXPECT_EQ(ReadLines("a"), std::vector<int>{0}) << "still registered";
    ASSERT_TRUE(m_marks->Save(m_db));
    EXPECT_EQ(Rows().size(), kPageLines.size()) << "b was not scanned";
}

}  // namespace
