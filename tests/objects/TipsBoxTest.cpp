/*
 * Tests TipsBox against a tips table kept in an in-memory SQLite database. SetUp fills the table,
 * loads it into TipsManager, registers the two tips' variables at 0 and 2, sets both fonts, and
 * then calls Initialize; TearDown calls Finalize before the fixture's own teardown. Show looks a
 * tip up by its variable name, fills the title and body, and enters Opening. One Update reaches
 * Shown, and Close followed by one Update returns the box to Hidden.
 */
#include "gamedata/TipsManager.h"
#include "objects/ObjectsFixture.h"
#include "objects/TipsBox.h"
#include "sqlite/Connection.h"
#include "sqlite/DataBaseTestSupport.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace {

using TestSupport::Exec;
using TestSupport::Sjis;

class TipsBoxTest : public ObjectsTest::ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        ASSERT_TRUE(m_game.Open(":memory:"));
        Exec(m_game,
             "CREATE TABLE tips (id INTEGER PRIMARY KEY, kanatype INTEGER, kana TEXT, word TEXT, "
             "explain TEXT, variablename TEXT, explain2 TEXT);"
             "INSERT INTO tips (kanatype, kana, word, explain, variablename) VALUES "
             "(3, 'とうろう', '灯籠', '灯を入れる器。', '辞書_灯籠'),"
             "(0, 'あんどん', '行灯', '紙張りの明かり。', '辞書_行灯')");
        ASSERT_TRUE(m_tips.Load(m_game));
        m_variables.intVariables.Add(Sjis("辞書_灯籠"), 0);
        // The first tip's variable is 0 and the second's is 2, so the test can see Show change the
        // first and leave the second as it was.
        m_variables.intVariables.Add(Sjis("辞書_行灯"), 2);
        Setting::TipsSetting& tips = m_settings.m_tipsSetting;
        tips.wordFont.Name = tips.explainFont.Name = "IPAGothic";
        tips.wordFont.size = tips.explainFont.size = 14;
        m_box.Initialize();
    }
    void TearDown() override {
        m_box.Finalize();
        ObjectsFixture::TearDown();
    }

    SQLite::Connection m_game;
    Variable::Preference m_preference;
    Variable::SystemVariableManager m_variables;
    GameData::TipsManager m_tips;
    Objects::TipsBox m_box;
};

// Opening lasts exactly one Update, and the box reaches Shown at opacity 255. Show marks an unseen
// tip by setting its variable from 0 to 1.
TEST_F(TipsBoxTest, ShowOpensForOneFrameThenShowsAndMarksTheTipSeen) {
    m_box.Show(Sjis("辞書_灯籠"));
    EXPECT_EQ(m_box.m_state, Objects::TipsBox::Opening);
    EXPECT_EQ(m_box.m_title.m_text, Sjis("灯籠"));
    EXPECT_EQ(m_box.m_body.m_text, Sjis("灯を入れる器。"));
    EXPECT_EQ(m_variables.intVariables.Find(Sjis("辞書_灯籠")), 1);
    m_box.Update();
    EXPECT_EQ(m_box.m_state, Objects::TipsBox::Shown);
    EXPECT_EQ(m_box.m_opacity, 255);

    // Showing another tip while shown keeps the first tip's texts; a seen tip stays seen.
    m_box.Show(Sjis("辞書_行灯"));
    EXPECT_EQ(m_box.m_title.m_text, Sjis("灯籠"));
    EXPECT_EQ(m_variables.intVariables.Find(Sjis("辞書_行灯")), 2);

    // One Update after Close is enough to reach Hidden at opacity 0, with the title's text
    // emptied.
    m_box.Close();
    m_box.Update();
    EXPECT_EQ(m_box.m_state, Objects::TipsBox::Hidden);
    EXPECT_EQ(m_box.m_opacity, 0);
    EXPECT_TRUE(m_box.m_title.m_text.empty());
}

// A name with no row is logged in parentheses, and the box stays Hidden.
TEST_F(TipsBoxTest, AnUnknownTipIsLoggedAndChangesNothing) {
    m_box.Show("missing");
    EXPECT_EQ(m_box.m_state, Objects::TipsBox::Hidden);
    EXPECT_NE(Log().find("(missing)"), std::string::npos) << Log();
}

}  // namespace
