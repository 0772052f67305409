/*
 * Runs VariableManager against two in-memory SQLite connections: a game database whose
 * playvariable table supplies the defaults, and a save database built from the shared save schema,
 * where each row belongs to one playdata_id. SetUp initializes the manager from the game data, so
 * every test starts with three variables. The tests cover a fresh start, saving and loading per
 * id, mirroring photo variables into a SystemVariableManager, failures that must leave state and
 * stored rows alone, nesting inside a caller's transaction, and the sources the debug window
 * reads.
 */
#include <gtest/gtest.h>

#include <optional>

#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "sqlite/Transaction.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"
#include "variable/VariableWatch.h"

namespace {

using TestSupport::Exec;
using TestSupport::Sjis;
using Variable::VariableManager;

class VariableManagerTest : public TestSupport::DataBaseTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_game.Open(":memory:"));
        // The second '日数' row, with 9, repeats a name: the tests below expect three variables and
        // 日数 = 1, so the first row of a name wins.
        Exec(m_game,
             "CREATE TABLE playvariable (name TEXT, value INTEGER);"
             "INSERT INTO playvariable VALUES ('日数', 1), ('好感度_ミナ', 0), ('フォト1', 0), "
             "('日数', 9);");
        ASSERT_TRUE(m_save.Open(":memory:"));
        Exec(m_save, TestSupport::kSaveSchema);
        ASSERT_TRUE(m_manager.Initialize(m_game));
    }

    // Gives one id's stored rows as "name=value;" pairs sorted by name, or an empty string when
    // the id has none, so that whole saves can be compared as text.
    std::string Stored(int id) {
        const auto query = m_save.Prepare(
            "SELECT name, value FROM playvariable WHERE playdata_id = ? ORDER BY name");
        query->BindInt(1, id);
        std::string rows, name;
        while (query->Step() && query->ColumnText(0, name))
            rows += name + "=" + std::to_string(query->ColumnInt(1)) + ";";
        return rows;
    }

    SQLite::Connection m_game;
    SQLite::Connection m_save;
    VariableManager m_manager;
};

TEST_F(VariableManagerTest, InitializeGivesTheDefaultsOfTheGameData) {
    EXPECT_EQ(m_manager.intVariables.values.size(), 3u);
    EXPECT_EQ(Variable::GetIntVariable(Sjis("日数"), &m_manager), 1);
    m_manager.SetInt(Sjis("好感度_ミナ"), 4);
    m_manager.SetInt(Sjis("好感度_ユイ"), 4);  // absent: nothing is added
    EXPECT_FALSE(Variable::HasIntVariable(Sjis("好感度_ユイ"), &m_manager));
    // A second Initialize resets 好感度_ミナ from 4 back to its default of 0.
    ASSERT_TRUE(m_manager.Initialize(m_game));  // a new game
    EXPECT_EQ(Variable::GetIntVariable(Sjis("好感度_ミナ"), &m_manager), 0);

    // Without its table a new game starts empty rather than with the old game's values.
    StartLog();
    // Never opened, so reading its playvariable table fails.
    SQLite::Connection closed;
    EXPECT_FALSE(m_manager.Initialize(closed));
    EXPECT_TRUE(m_manager.intVariables.values.empty());
    EXPECT_TRUE(Logged("variable initialize error"));
}

TEST_F(VariableManagerTest, SavesRoundTripPerIdAndReplaceTheirRows) {
    m_manager.SetInt(Sjis("好感度_ミナ"), -3);
    ASSERT_TRUE(m_manager.Save(m_save, 7));
    // Saving id 7 twice must replace its rows, not add to them: the expected text holds each name
    // once.
    ASSERT_TRUE(m_manager.Save(m_save, 7));
    m_manager.SetInt(Sjis("日数"), 4);
    ASSERT_TRUE(m_manager.Save(m_save, 8));
    // Id 7 still shows 日数=1, because 日数 was set to 4 only after id 7 was saved.
    EXPECT_EQ(Stored(7), Sjis("フォト1=0;好感度_ミナ=-3;日数=1;"));

    // Snapshot of id 8's state, used to check that loading 7 and then 8 gives it back exactly.
    const auto saved8 = m_manager.intVariables.values;
    ASSERT_TRUE(m_manager.Load(m_save, 7));
    EXPECT_EQ(Variable::GetIntVariable(Sjis("日数"), &m_manager), 1);
    ASSERT_TRUE(m_manager.Load(m_save, 8));
    EXPECT_EQ(m_manager.intVariables.values, saved8);

    // An empty collection leaves the id without rows; loading it gives an empty collection.
    m_manager.intVariables.Clear();
    ASSERT_TRUE(m_manager.Save(m_save, 7));
    EXPECT_EQ(Stored(7), "");
    // Loading id 8 first leaves the manager non-empty, so the next check proves that Load clears
    // the collection rather than keeping current values.
    ASSERT_TRUE(m_manager.Load(m_save, 8));
    ASSERT_TRUE(m_manager.Load(m_save, 7));
    EXPECT_TRUE(m_manager.intVariables.values.empty());

    ASSERT_TRUE(m_manager.Delete(m_save, 8));
    EXPECT_EQ(Stored(8), "");
}

TEST_F(VariableManagerTest, PhotoVariablesMirrorIntoTheSystemVariables) {
    Variable::SystemVariableManager system;
    // Only フォトS1 and フォトS7 exist, so フォト9 below has no mirror to set.
    system.intVariables.Add(Sjis("フォトS1"), 0);
    system.intVariables.Add(Sjis("フォトS7"), 0);

    m_manager.SetInt(Sjis("フォト1"), 1);
    EXPECT_EQ(Variable::GetIntVariable(Sjis("フォト1"), &m_manager), 1);
    EXPECT_EQ(Variable::GetIntVariable(Sjis("フォトS1"), &system), 1);
    m_manager.SetInt(Sjis("フォト1"), 0);  // no kept word: the mirror follows down too
    EXPECT_EQ(Variable::GetIntVariable(Sjis("フォトS1"), &system), 0);

    m_manager.SetInt(Sjis("フォト7"), 1);  // no play variable: the system one is still set
    EXPECT_EQ(Variable::GetIntVariable(Sjis("フォトS7"), &system), 1);
    m_manager.SetInt(Sjis("フォト9"), 1);  // neither exists: nothing is added anywhere
    EXPECT_FALSE(Variable::HasIntVariable(Sjis("フォトS9"), &system));
    EXPECT_FALSE(Variable::HasIntVariable(Sjis("フォト9"), &m_manager));
}

TEST_F(VariableManagerTest, AnAbortedSaveKeepsTheIdsStoredRows) {
    m_manager.SetInt(Sjis("日数"), 3);
    ASSERT_TRUE(m_manager.Save(m_save, 2));
    const std::string stored = Stored(2);
    // The trigger aborts the save when it inserts the フォト1 row, after the save has already started
    // replacing id 2's rows.
    Exec(m_save,
         "CREATE TRIGGER abort_photo BEFORE INSERT ON playvariable WHEN new.name = 'フォト1' "
         "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
    m_manager.SetInt(Sjis("日数"), 5);
    StartLog();
    EXPECT_FALSE(m_manager.Save(m_save, 2));
    EXPECT_TRUE(Logged("variable serialize error(2)"));
    // Id 2 still holds the rows of the earlier save with 日数=3, so the partial replacement was
    // undone as a whole.
    EXPECT_EQ(Stored(2), stored);
}

TEST_F(VariableManagerTest, AFailedLoadKeepsTheCurrentVariables) {
    const auto current = m_manager.intVariables.values;
    StartLog();
    SQLite::Connection closed;
    EXPECT_FALSE(m_manager.Load(closed, 4));
    EXPECT_TRUE(Logged("variable deserialize error(4)"));
    EXPECT_EQ(m_manager.intVariables.values, current);
}

TEST_F(VariableManagerTest, ASaveNestsInTheCallersTransaction) {
    {
        // The transaction is never committed, so leaving the block undoes all work inside it,
        // including the save's own rows.
        SQLite::Transaction outer(m_save);
        ASSERT_TRUE(m_manager.Save(m_save, 3));
        EXPECT_NE(Stored(3), "");
    }  // the caller gives up: the nested save goes with it
    EXPECT_EQ(Stored(3), "");
}

TEST_F(VariableManagerTest, TheDebugWindowWatchesTheLiveManager) {
    // No manager is passed, yet the names and values match the fixture's three variables, so the
    // source reads the live VariableManager.
    const DebugDlg::VariableSource source = Variable::WatchIntVariables<VariableManager>();
    EXPECT_EQ(source.names().size(), 3u);
    EXPECT_EQ(source.value(Sjis("日数")), 1);
    EXPECT_EQ(source.value("absent"), std::nullopt);
    const DebugDlg::VariableSource system =
        Variable::WatchIntVariables<Variable::SystemVariableManager>();
    EXPECT_TRUE(system.names().empty());  // no system variables exist now
    EXPECT_EQ(system.value("x"), std::nullopt);
}

}  // namespace
