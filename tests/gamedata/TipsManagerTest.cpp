/*
 * Loads the tips table from an in-memory SQLite database into TipsManager, keyed by variablename.
 * Checks Find, reloading, failed loads, text that cannot be written in CP932, and how Unlock
 * raises tip variables. SetUp's third row reuses the first row's variable name, so the tests can
 * show which row wins.
 */
#include <gtest/gtest.h>

#include "gamedata/TipsManager.h"
#include "sqlite/DataBaseTestSupport.h"
#include "variable/SystemVariableManager.h"

namespace {

using TestSupport::Exec;
using TestSupport::Sjis;

class TipsManagerTest : public TestSupport::DataBaseTest {
protected:
    void SetUp() override {
        // Each test gets a fresh database that is gone when the connection closes.
        ASSERT_TRUE(m_game.Open(":memory:"));
        Exec(m_game,
             "CREATE TABLE tips (id INTEGER PRIMARY KEY, kanatype INTEGER, kana TEXT, word TEXT, "
             "explain TEXT, variablename TEXT, explain2 TEXT);"
             "INSERT INTO tips (kanatype, kana, word, explain, variablename) VALUES "
             "(3, 'とうろう', '灯籠', '灯を入れる器。', '辞書_灯籠'),"
             "(0, 'あんどん', '行灯', '紙張りの明かり。', '辞書_行灯'),"
             "(1, 'にせもの', '偽物', '後の行は残らない。', '辞書_灯籠')");
    }

    SQLite::Connection m_game;
    GameData::TipsManager m_tips;
};

TEST_F(TipsManagerTest, LoadKeysTipsByVariableAndKeepsTheFirstRow) {
    ASSERT_TRUE(m_tips.Load(m_game));
    const GameData::TipsManager::Tip* tip = m_tips.Find(Sjis("辞書_灯籠"));
    ASSERT_NE(tip, nullptr);
    // The first row's values are kept, not the third row's.
    EXPECT_EQ(tip->kanatype, 3);
    EXPECT_EQ(tip->kana, Sjis("とうろう"));
    EXPECT_EQ(tip->word, Sjis("灯籠"));
    EXPECT_EQ(tip->explain, Sjis("灯を入れる器。"));
    EXPECT_EQ(tip->variablename, Sjis("辞書_灯籠"));
    EXPECT_NE(m_tips.Find(Sjis("辞書_行灯")), nullptr);
    EXPECT_EQ(m_tips.Find(""), nullptr);

    Exec(m_game, "DELETE FROM tips");
    // A successful Load replaces the catalogue, so tips from the earlier load are gone.
    ASSERT_TRUE(m_tips.Load(m_game));
    EXPECT_EQ(m_tips.Find(Sjis("辞書_灯籠")), nullptr);

    // An unreadable table leaves the catalogue as it was.
    ASSERT_TRUE(m_tips.Load(m_game));
    SQLite::Connection closed;
    // This row fills only variablename and leaves the other columns NULL.
    Exec(m_game, "INSERT INTO tips (variablename) VALUES ('x')");
    ASSERT_TRUE(m_tips.Load(m_game));
    // A connection that was never opened makes Load fail and leaves "x" from the previous Load in
    // place.
    EXPECT_FALSE(m_tips.Load(closed));
    EXPECT_NE(m_tips.Find("x"), nullptr);
}

TEST_F(TipsManagerTest, TextOutsideCp932IsReplacedAndOnlyARowNamedWithItIsSkipped) {
    Exec(m_game,
         "INSERT INTO tips (kanatype, kana, word, explain, variablename) VALUES "
         "(2, 'かふぇ', 'café', 'コーヒーの店。', '辞書_カフェ'),"
         "(2, 'かふぇ', 'カフェ', '店。', '辞書_café')");
    ASSERT_TRUE(m_tips.Load(m_game));
    const GameData::TipsManager::Tip* tip = m_tips.Find(Sjis("辞書_カフェ"));
    ASSERT_NE(tip, nullptr);
    // The é has no CP932 form and becomes '?', while the tip is still stored.
    EXPECT_EQ(tip->word, "caf?");
    EXPECT_NE(m_tips.Find(Sjis("辞書_灯籠")), nullptr) << "the rest of the catalogue loads";
    // The row whose variable name needs replacing is skipped, not stored under the replaced name.
    EXPECT_EQ(m_tips.Find(Sjis("辞書_caf?")), nullptr);
}

TEST_F(TipsManagerTest, UnlockRaisesOnlyUnmetTipsToOne) {
    ASSERT_TRUE(m_tips.Load(m_game));
    Variable::SystemVariableManager system;
    const struct {
        const char* name;
        bool isTip;
        int stored;
        int expected;
    } cases[] = {
        {"辞書_灯籠", true, -1, 1},
        {"辞書_灯籠", true, 0, 1},
        {"辞書_灯籠", true, 2, 2},
        {"辞書_他", false, 0, 0},  // a system variable, but no tip
    };
    for (const auto& c : cases) {
        // Each case starts with only its own variable present.
        system.intVariables.Clear();
        system.intVariables.Add(Sjis(c.name), c.stored);
        m_tips.Unlock(Sjis(c.name));
        EXPECT_EQ(Variable::GetIntVariable(Sjis(c.name), &system), c.expected) << c.name;
    }
    system.intVariables.Clear();
    m_tips.Unlock(Sjis("辞書_行灯"));  // a tip without its variable: nothing is added
    EXPECT_FALSE(Variable::HasIntVariable(Sjis("辞書_行灯"), &system));
}

}  // namespace
