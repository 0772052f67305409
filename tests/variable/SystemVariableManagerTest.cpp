/*
 * Tests SystemVariableManager, which keeps the game's named integer and string variables.
 * Initialize seeds them from the game database (systemvariable, keyvalue, tips,
 * special_eventgraphic and special_subscenario_item), Save replaces the save database's
 * systemvariable and keyvalue rows, Load reads them back, and AddDeclared adds names from a newer
 * game database to the loaded set. SetInt and SetString change only names already present, and
 * some names keep a stored value of 2 or more. The failure tests show that a failed Initialize or
 * Load blocks later Saves and that a failed Save leaves the tables as they were.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string_view>

#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "variable/SystemVariableManager.h"

namespace {

using TestSupport::Exec;
using TestSupport::Sjis;
using Variable::SystemVariableManager;

class SystemVariableManagerTest : public TestSupport::DataBaseTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.Open(":memory:"));
        // The game data has a duplicated BGM name with values 2 and 9, a glossary name that is
        // both a variable and a tips row, and a special picture row with an empty name.
        Exec(m_game,
             "CREATE TABLE systemvariable (name TEXT, value INTEGER);"
             "INSERT INTO systemvariable VALUES ('ED_トゥルー', 0), ('辞書_灯籠', 5), "
             "('BGM_想い出', 2), ('BGM_想い出', 9);"
             "CREATE TABLE keyvalue (\"key\" TEXT, value TEXT);"
             "INSERT INTO keyvalue VALUES ('lastfirstname', 'ミナ'), ('lastfamilyname', '');"
             "CREATE TABLE tips (id INTEGER PRIMARY KEY, kanatype, kana, word, explain, "
             "variablename);"
             "INSERT INTO tips (variablename) VALUES ('辞書_灯籠'), ('辞書_月見台');"
             "CREATE TABLE special_eventgraphic (event_name, is_movie, \"order\");"
             "INSERT INTO special_eventgraphic VALUES ('EV01', 0, 1), ('', 0, 2);"
             "CREATE TABLE special_subscenario_item (number, title, flag_name, type);"
             "INSERT INTO special_subscenario_item VALUES (1, '川辺', 'サブシナリオ01', 0);");
        ASSERT_TRUE(m_save.Open(":memory:"));
        Exec(m_save, TestSupport::kSaveSchema);
    }

    SystemVariableManager& Restart() {
        m_manager.reset();
        // Resetting the optional before emplace gives a new manager with nothing left from an
        // earlier Initialize or Load.
        return m_manager.emplace();
    }

    std::string Stored() {
        std::string rows, text;
        const auto ints = m_save.Prepare("SELECT name, value FROM systemvariable ORDER BY name");
        while (ints->Step() && ints->ColumnText(0, text))
            rows += text + "=" + std::to_string(ints->ColumnInt(1)) + ";";
        const auto strings = m_save.Prepare("SELECT key, value FROM keyvalue ORDER BY key");
        std::string value;
        while (strings->Step() && strings->ColumnText(0, text) && strings->ColumnText(1, value))
            rows += text + "=" + value + ";";
        return rows;
    }

    SQLite::Connection m_game;
    SQLite::Connection m_save;
    std::optional<SystemVariableManager> m_manager;
};

TEST_F(SystemVariableManagerTest, FirstRunSeedsStoresAndLoadsTheSameVariables) {
    SystemVariableManager& first = Restart();
    int tableReads = 0;
    // With SQLITE_TRACE_STMT the third callback argument is the statement about to run; each
    // statement whose SQL reads from systemvariable is counted.
    sqlite3_trace_v2(
        m_game.GetHandle(), SQLITE_TRACE_STMT,
        [](unsigned, void* reads, void* statement, void*) {
            const std::string_view sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
            if (sql.find("FROM systemvariable") != sql.npos) ++*static_cast<int*>(reads);
            return 0;
        },
        &tableReads);
    ASSERT_TRUE(first.Initialize(m_game));
    // Tracing is turned off before the save queries below run, so they are not counted.
    sqlite3_trace_v2(m_game.GetHandle(), 0, nullptr, nullptr);
    EXPECT_EQ(tableReads, 1) << "the seed reads the game's table once";
    // Six names: three distinct systemvariable names, one tips name not already among them, EV01
    // (the empty event name is skipped) and the one subscenario flag.
    EXPECT_EQ(first.intVariables.values.size(), 6u);
    EXPECT_EQ(Variable::GetIntVariable(Sjis("辞書_灯籠"), &first), 5);   // seeded value kept
    EXPECT_EQ(Variable::GetIntVariable(Sjis("BGM_想い出"), &first), 2);  // first row wins
    EXPECT_TRUE(Variable::HasIntVariable(Sjis("サブシナリオ01"), &first));
    EXPECT_TRUE(Variable::HasIntVariable("EV01", &first));
    EXPECT_FALSE(Variable::HasIntVariable("", &first));
    EXPECT_EQ(first.GetString("lastfirstname"), Sjis("ミナ"));
    ASSERT_TRUE(first.Save(m_save));

    // ED_トゥルー holds 0 with no kept word, so SetInt can raise it to 1.
    first.SetInt(Sjis("ED_トゥルー"), 1);
    first.SetString("lastfamilyname", Sjis("灯野"));
    ASSERT_TRUE(first.Save(m_save));
    ASSERT_TRUE(first.Save(m_save));  // storing again replaces, never duplicates

    SystemVariableManager& second = Restart();
    ASSERT_TRUE(second.Load(m_save));
    // The whole loaded map, strings included, matches what was stored.
    EXPECT_EQ(second.intVariables.values, first.intVariables.values);
    EXPECT_EQ(second.stringVariables.values, first.stringVariables.values);
    EXPECT_EQ(Variable::GetIntVariable(Sjis("ED_トゥルー"), &second), 1);
}

// A game update adds an ending, a glossary word, a picture, a replay and a string: a player's
// stored variables get each, with its first value, and keep what they had.
TEST_F(SystemVariableManagerTest, NamesAGameUpdateAddsJoinTheStoredVariables) {
    SystemVariableManager& first = Restart();
    ASSERT_TRUE(first.Initialize(m_game));
    first.SetInt(Sjis("ED_トゥルー"), 1);
    first.SetInt(Sjis("辞書_灯籠"), 2);  // a seen state above 1 stays: 5
    ASSERT_TRUE(first.Save(m_save));
    const std::size_t stored = first.intVariables.values.size();
    Exec(m_game,
         "INSERT INTO systemvariable VALUES ('ED_ノーマル', 3);"
         "INSERT INTO keyvalue VALUES ('lastplace', '川辺');"
         "INSERT INTO tips (variablename) VALUES ('辞書_渡し舟');"
         "INSERT INTO special_eventgraphic VALUES ('EV02', 0, 3);"
         "INSERT INTO special_subscenario_item VALUES (2, '灯台', 'サブシナリオ02', 0);");

    SystemVariableManager& updated = Restart();
    ASSERT_TRUE(updated.Load(m_save));
    // Must follow Load: AddDeclared adds the new game's names on top of the stored values instead
    // of replacing them.
    ASSERT_TRUE(updated.AddDeclared(m_game));
    const struct {
        const char* name;
        int value;
    } expected[] = {
        {"ED_トゥルー", 1}, {"辞書_灯籠", 5},      {"ED_ノーマル", 3},    {"辞書_渡し舟", 0},
        {"EV02", 0},        {"サブシナリオ02", 0}, {"サブシナリオ01", 0},
    };
    for (const auto& row : expected) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(Variable::HasIntVariable(Sjis(row.name), &updated));
        EXPECT_EQ(Variable::GetIntVariable(Sjis(row.name), &updated), row.value);
    }
    // Four new integer names: one systemvariable row, one tips row, one picture and one
    // subscenario flag.
    EXPECT_EQ(updated.intVariables.values.size(), stored + 4);
    // A keyvalue key new to the game also joins the loaded strings.
    EXPECT_EQ(updated.GetString("lastplace"), Sjis("川辺"));
}

TEST_F(SystemVariableManagerTest, SettingChangesOnlyPresentNamesAndNeverLowersKeptSeenStates) {
    SystemVariableManager& manager = Restart();
    const struct {
        const char* name;
        int stored;
        int set;
        int expected;
    } cases[] = {
        // clang-format off
        {"辞書_灯籠", 2, 1, 2},
        {"辞書_灯籠", 2, 0, 2},
        {"辞書_灯籠", 1, 0, 0},
        {"辞書_灯籠", 0, 2, 2},
        {"辞書_灯籠", 3, 5, 3},
        {"シーン回想01", 2, 0, 2},
        {"サブシナリオ01", 2, -1, 2},
        {"シーン回想の辞書", 2, 1, 2},  // both words: the rule applies once
        {"シーン回想の辞書", 1, 2, 2},
        {"フォトS1", 2, 0, 0},  // no kept word
        {"ED_トゥルー", 2, 0, 0},
        // clang-format on
    };
    // Names containing 辞書, シーン回想 or サブシナリオ keep a stored value of 2 or more whatever is set; below
    // 2 they take the new value, so stored 1 set to 0 gives 0. Other names always take the new
    // value.
    for (const auto& c : cases) {
        // Each case starts from a single variable, so no earlier case affects it.
        manager.intVariables.Clear();
        manager.intVariables.Add(Sjis(c.name), c.stored);
        manager.SetInt(Sjis(c.name), c.set);
        EXPECT_EQ(Variable::GetIntVariable(Sjis(c.name), &manager), c.expected)
            << c.name << " " << c.stored << " <- " << c.set;
    }

    manager.SetInt(Sjis("辞書_新語"), 1);
    // SetInt never adds a name, and reading a missing name gives 0.
    EXPECT_FALSE(Variable::HasIntVariable(Sjis("辞書_新語"), &manager));
    EXPECT_EQ(Variable::GetIntVariable(Sjis("辞書_新語"), &manager), 0);
    manager.SetString("absent", "x");
    EXPECT_EQ(manager.GetString("absent"), "");
    // A null manager reads as 0 instead of failing.
    EXPECT_EQ(Variable::GetIntVariable<SystemVariableManager>("x", nullptr), 0);
}

TEST_F(SystemVariableManagerTest, AnAbortedStoreLeavesTheStoredVariablesUnchanged) {
    SystemVariableManager& manager = Restart();
    ASSERT_TRUE(manager.Initialize(m_game));
    manager.SetString("lastfamilyname", Sjis("灯野"));
    ASSERT_TRUE(manager.Save(m_save));
    const std::string stored = Stored();
    ASSERT_NE(stored.find(Sjis("辞書_灯籠=5")), std::string::npos);

    // Every name but one inserts; the whole store must still come to nothing.
    Exec(m_save,
         "CREATE TRIGGER abort_one BEFORE INSERT ON systemvariable WHEN new.name = 'EV01' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    manager.SetInt(Sjis("辞書_灯籠"), 1);
    manager.SetInt(Sjis("ED_トゥルー"), 1);
    StartLog();
    EXPECT_FALSE(manager.Save(m_save));
    EXPECT_TRUE(Logged("system_variable serialize error"));
    // None of the rows written before the abort remain, and the earlier stored rows are still
    // there.
    EXPECT_EQ(Stored(), stored);
    // The failed Save closed its transaction.
    EXPECT_EQ(m_save.GetTransactionDepth(), 0);
}

TEST_F(SystemVariableManagerTest, AFailedLoadIsNeverStoredBack) {
    SystemVariableManager& seeded = Restart();
    ASSERT_TRUE(seeded.Initialize(m_game));
    ASSERT_TRUE(seeded.Save(m_save));
    const std::string stored = Stored();

    // A save database that breaks off in the middle of the rows: a step fails after the
    // first rows were read (abs of the smallest integer overflows).
    SQLite::Connection broken;
    ASSERT_TRUE(broken.Open(":memory:"));
    Exec(broken,
         "CREATE TABLE rows (name TEXT, value INTEGER);"
         "INSERT INTO rows VALUES ('a', 1), ('b', 2), ('c', 3);"
         "CREATE VIEW systemvariable AS SELECT name, CASE WHEN name = 'c' "
         "THEN abs(-9223372036854775807 - 1) ELSE value END AS value FROM rows;"
         "CREATE TABLE keyvalue (\"key\" TEXT, value TEXT);");
    // Never opened, a second kind of source that fails to read.
    SQLite::Connection closed;
    StartLog();
    for (SQLite::Connection* source : {&broken, &closed}) {
        SystemVariableManager& manager = Restart();
        ASSERT_TRUE(manager.Load(m_save));
        const auto loaded = manager.intVariables.values;
        // The failed Load keeps the values from the earlier successful Load instead of taking the
        // rows read before the error.
        EXPECT_FALSE(manager.Load(*source));
        EXPECT_EQ(manager.intVariables.values, loaded);  // nothing half-read is taken
        // Although the manager still holds good values from m_save, Save is refused after the
        // failed Load.
        EXPECT_FALSE(manager.Save(m_save));              // shutdown
        EXPECT_EQ(Stored(), stored);
    }
    EXPECT_TRUE(Logged("system_variable deserialize error"));
}

TEST_F(SystemVariableManagerTest, TextOutsideCp932IsReplacedAndOnlyRowsNamedWithItAreSkipped) {
    Exec(m_game,
         "INSERT INTO systemvariable VALUES ('café', 3);"
         "INSERT INTO keyvalue VALUES ('note', 'café au lait');"
         "INSERT INTO tips (variablename) VALUES ('辞書_café');");
    StartLog();
    SystemVariableManager& first = Restart();
    ASSERT_TRUE(first.Initialize(m_game));
    // The same six names as in the first test; the systemvariable and tips rows named with 'café'
    // are not added.
    EXPECT_EQ(first.intVariables.values.size(), 6u) << "every other row is seeded";
    EXPECT_FALSE(Variable::HasIntVariable("caf?", &first));
    EXPECT_EQ(first.GetString("note"), "caf? au lait");
    EXPECT_TRUE(Logged("skipped"));
    ASSERT_TRUE(first.Save(m_save));

    // A name outside CP932 stored directly in the save database is skipped on Load in the same
    // way, so the loaded set equals the one saved.
    Exec(m_save, "INSERT INTO systemvariable VALUES ('josé', 1)");
    SystemVariableManager& second = Restart();
    ASSERT_TRUE(second.Load(m_save));
    EXPECT_EQ(second.intVariables.values, first.intVariables.values);
}

TEST_F(SystemVariableManagerTest, AGameDataBaseWithoutTheTableSeedsNothing) {
    SQLite::Connection empty;
    ASSERT_TRUE(empty.Open(":memory:"));
    SystemVariableManager& manager = Restart();
    // Without a systemvariable table Initialize fails, nothing is seeded, and Save is refused
    // afterwards.
    EXPECT_FALSE(manager.Initialize(empty));
    EXPECT_TRUE(manager.intVariables.values.empty());
    EXPECT_FALSE(manager.Save(m_save));
}

TEST_F(SystemVariableManagerTest, StoringNoVariablesEmptiesTheTables) {
    Exec(m_save, "INSERT INTO systemvariable VALUES ('old', 1)");
    Exec(m_game,
         "DELETE FROM systemvariable; DELETE FROM keyvalue; DELETE FROM tips;"
         "DELETE FROM special_eventgraphic; DELETE FROM special_subscenario_item");
    SystemVariableManager& manager = Restart();
    // Empty tables are no failure: Initialize succeeds with no names.
    ASSERT_TRUE(manager.Initialize(m_game));
    ASSERT_TRUE(manager.Save(m_save));
    // Save replaces every stored row, so the earlier 'old' row is deleted and both tables end up
    // empty.
    EXPECT_EQ(Stored(), "");
}

}  // namespace
