/*
 * Tests how the background-music manager maps scene names to files and keeps a stack of pieces.
 * SetUp builds a small bgm table in an in-memory game database and writes only the "title" and
 * "field" sounds. Each test calls LoadTable before playing names. Positions come from mixing on
 * the fixture's offline device.
 */
#include <gtest/gtest.h>

#include "audio/BgmManager.h"
#include "audio/SoundManagerFixture.h"
#include "io/DataBaseManager.h"

namespace {

using Stack = std::deque<std::string>;

class BgmManagerTest : public AudioTest::SoundManagerFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_databases.m_gameData.Open(":memory:"));
        // TitleScene has two rows, so the test can check which one is used. ExtraScene shares the
        // file 'title' with TitleScene. The file 'other' is never written.
        ASSERT_TRUE(m_databases.m_gameData.Execute(
            "CREATE TABLE bgm (name TEXT, file TEXT, note TEXT);"
            "INSERT INTO bgm VALUES ('TitleScene', 'title', ''), ('PlayScene', 'field', ''),"
            " ('ExtraScene', 'title', ''), ('TitleScene', 'other', '');"));
        for (const char* file : {"title", "field"}) AddSound(0, file, *s_looped);
    }

    // Milliseconds into the piece now playing.
    double PlayedOf(const std::string& file) {
        // 4410 frames at 44100 Hz are 100 ms. A result of 100.0 therefore means the piece ran from
        // its start during this mix alone.
        Mix(4410);
        return m_manager.GetPosition(file);
    }

    IO::DataBaseManager m_databases;
    Audio::BgmManager m_bgm;
};

TEST_F(BgmManagerTest, PlayingTheSameNameAgainRestartsItWithoutGrowingTheStack) {
    m_bgm.LoadTable();
    m_bgm.Play("TitleScene");  // the first row of a name wins
    EXPECT_EQ(m_bgm.GetStack(), Stack{"title"});
    EXPECT_EQ(PlayedOf("title"), 100.0);
    m_bgm.Play("TitleScene");
    EXPECT_EQ(m_bgm.GetStack(), Stack{"title"});
    // A replay restarts the piece. If it had carried on, this would read 200.0, not 100.0.
    EXPECT_EQ(PlayedOf("title"), 100.0);
    // Another name of the same file is the same piece.
    m_bgm.Play("ExtraScene");
    EXPECT_EQ(m_bgm.GetStack(), Stack{"title"});
    EXPECT_EQ(PlayedOf("title"), 100.0);
}

TEST_F(BgmManagerTest, TheStackPutsEarlierMusicBack) {
    m_bgm.LoadTable();
    m_bgm.PlayTop();  // empty: nothing
    EXPECT_FALSE(m_manager.IsLoaded("title"));
    m_bgm.Play("TitleScene");
    m_bgm.Play("PlayScene");
    // Starting "field" on the music channel unloaded "title". Each name that starts a piece pushes
    // its file, even a file already lower in the stack.
    EXPECT_FALSE(m_manager.IsLoaded("title"));  // one piece of music at a time
    m_bgm.Play("TitleScene");
    EXPECT_EQ(m_bgm.GetStack(), (Stack{"title", "field", "title"}));
    // A name with no row changes neither the stack nor what plays.
    m_bgm.Play("NoSuchScene");
    EXPECT_EQ(m_bgm.GetStack().size(), 3u);
    EXPECT_EQ(SoundOf("title").GetState(), Audio::Sound::Playing);

    // The screen loads its own piece over the stack's top. PlayTop replaces it and puts "title"
    // back, looping.
    m_manager.Load("field", 0, false, true);  // a screen's own music
    m_bgm.PlayTop();
    EXPECT_EQ(SoundOf("title").GetState(), Audio::Sound::Playing);
    EXPECT_TRUE(SoundOf("title").IsLooping());
    EXPECT_FALSE(m_manager.IsLoaded("field"));
}

TEST_F(BgmManagerTest, WithoutTheTableNoNameStartsMusic) {
    m_databases.m_gameData.Execute("DROP TABLE bgm;");
    m_bgm.LoadTable();
    m_bgm.Play("PlayScene");
    EXPECT_TRUE(m_bgm.GetStack().empty());
    EXPECT_FALSE(m_manager.IsLoaded("field"));
}

}  // namespace
