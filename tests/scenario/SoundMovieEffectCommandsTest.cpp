/*
 * Tests the se, bgm, volume, movie, asksave and effect commands on the stage fixture, with the
 * sound manager opened on an offline device at 44100. One short Ogg tone is encoded once per suite
 * and written to the path the sound manager builds for each channel and name, so the commands load
 * real data. Each test plays script lines, then checks which sounds are loaded, their buffer
 * volume and state, the wait code returned and the fresh log lines. The scenario mode and the
 * select-item flag decide whether the commands that skip act at all.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/OggFixture.h"
#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "effects/EffectManager.h"
#include "scenario/ScriptCommand.h"
#include "scenario/StageCommandFixture.h"
#include "variable/PlayData.h"

namespace {

using ScenarioTest::Sjis;

// Sample rate of the encoded tone; the device itself runs at 44100, so the manager must resample.
constexpr int kRate = 22050;

class SoundMovieEffectCommandsTest : public ScenarioTest::StageCommandFixture {
protected:
    // Encodes the tone once for the whole suite and keeps it on the heap until TearDownTestSuite,
    // so each SetUp only copies bytes to files.
    static void SetUpTestSuite() {
        s_tone = new std::string(
            AudioTest::EncodeOgg(AudioTest::Tone(kRate / 5, 1, kRate, 300, 0.5), 1, kRate));
    }
    static void TearDownTestSuite() { delete s_tone; }

    // MakeSoundPath returns a full engine path; removing the engine prefix and turning backslashes
    // into slashes gives the relative name the folder's Write expects. Music names m1 and m2 go on
    // channel 0 and the effect se_a on channel 1.
    void SetUp() override {
        StageCommandFixture::SetUp();
        m_sounds.Initialize(Platform::SoundDevice::OpenOffline(44100), false);
        for (const auto& [channel, name] : {std::pair{0, "m1"}, {0, "m2"}, {1, "se_a"}}) {
            std::string relative = Audio::SoundManager::MakeSoundPath(channel, name)
                                       .substr(m_folder.EnginePath().size());
            for (char& c : relative)
                if (c == '\\') c = '/';
            m_folder.Write(relative, *s_tone);
        }
        // Marks the log lines written so far as seen, so each test reads only its own.
        NewLines();
    }
    static std::string* s_tone;
    Audio::SoundManager m_sounds;
};

std::string* SoundMovieEffectCommandsTest::s_tone = nullptr;

// Modes 0 and 1 play, 2 and 3 skip, and 4 plays only inside a select item; a select item in mode 0
// skips as well.
TEST_F(SoundMovieEffectCommandsTest, SoundEffectsPlayInTheirBlockButNotWhileSkipping) {
    struct Case {
        int mode;
        int inSelectItem;
        bool plays;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, true}, Case{2, 0, false}, Case{3, 0, false},
                          Case{4, 0, false}, Case{4, 1, true}, Case{0, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.inSelectItem);
        // Unloading channel 1 before each case means IsLoaded reports only what this case played.
        m_sounds.UnloadChannel(1);
        Conductor().m_mode = c.mode;
        Conductor().m_inSelectItem = c.inSelectItem;
        EXPECT_EQ(Play("<se name=\"se_a\" loop=\"on\" volume=\"50\">"), Scenario::kPlaying);
        EXPECT_EQ(m_sounds.IsLoaded("se_a"), c.plays);
        if (c.plays) {
            // A volume of 50 reaches the buffer as ToBufferVolume(0.5).
            EXPECT_EQ(m_sounds.FindSound("se_a")->GetVolume(),
                      Audio::SoundManager::ToBufferVolume(0.5));
        }
    }
}

// A second bgm unloads the first, and the pause and resume states act on whichever music is
// current.
TEST_F(SoundMovieEffectCommandsTest, MusicReplacesTheMusicAndPausesAndResumesByState) {
    EXPECT_EQ(Play("<bgm name=\"m1\">"), Scenario::kPlaying);
    EXPECT_TRUE(m_sounds.IsLoaded("m1"));
    Play("<bgm name=\"m2\">");
    EXPECT_FALSE(m_sounds.IsLoaded("m1"));
    ASSERT_TRUE(m_sounds.IsLoaded("m2"));
    Play("<bgm state=\"pause\">");
    EXPECT_TRUE(m_sounds.FindSound("m2")->IsPaused());
    Play("<bgm state=\"stop\">");  // no such state: nothing happens
    EXPECT_TRUE(m_sounds.FindSound("m2")->IsPaused());
    Play("<bgm state=\"resume\">");
    EXPECT_FALSE(m_sounds.FindSound("m2")->IsPaused());
    // Resuming continues the paused music rather than letting it count as finished.
    EXPECT_FALSE(m_sounds.HasEnded("m2"));
}

// Each refused line still returns kPlaying and logs one line, and se_a keeps the level it had
// before the loop.
TEST_F(SoundMovieEffectCommandsTest, VolumeOutsideZeroToHundredOrNoNumberChangesNothing) {
    Play("<se name=\"se_a\">");
    const int before = m_sounds.FindSound("se_a")->GetVolume();
    struct Case {
        const char* line;
        const char* log;  // empty: accepted
    };
    for (const Case& c :
         {Case{"<volume name=\"se_a\" value=\"101\">",
               "<volume>：valueは0～100の間で指定してください。\n"},
          Case{"<volume name=\"se_a\" value=\"-1\">",
               "<volume>：valueは0～100の間で指定してください。\n"},
          Case{"<volume name=\"se_a\" value=\"abc\">", "<volume>：valueの指定が不正です:abc\n"},
          Case{"<volume name=\"se_a\">", "<volume>：valueの指定が必要です。\n"},
          Case{"<volume value=\"20\">", "<volume>：nameの指定が必要です。\n"}}) {
        EXPECT_EQ(Play(c.line), Scenario::kPlaying) << c.line;
        EXPECT_EQ(NewLines(), Sjis(c.log)) << c.line;
        EXPECT_EQ(m_sounds.FindSound("se_a")->GetVolume(), before) << c.line;
    }
    Conductor().m_mode = 4;  // in every mode
    Play("<volume name=\"se_a\" value=\"40\">");
    EXPECT_EQ(NewLines(), "");
    // Once accepted, 40 maps to ToBufferVolume(0.4), and nothing is logged.
    EXPECT_EQ(m_sounds.FindSound("se_a")->GetVolume(), Audio::SoundManager::ToBufferVolume(0.4));
}

// A volume or fade-in time of -1 is one left out, and one that is no number is logged: the
// sound plays without it, at the default level or unfaded. Any other volume outside 0 to 100 is
// logged and handed on: above 100 the buffer takes no level, and the sound plays at its
// channel's (which a save then stores); below, silently unless it fades in.
TEST_F(SoundMovieEffectCommandsTest, ASoundEffectVolumeOrFadeInItCannotUseIsToldAndTheSoundPlays) {
    Play("<se name=\"se_a\">");
    // The level se_a gets with no volume attribute; cases that expect it played without a level of
    // their own.
    const int fullLevel = m_sounds.FindSound("se_a")->GetVolume();  // the channel's level
    struct Case {
        const char* line;
        const char* log;
        bool plays;
        bool fading;
        int volume;  // as the buffer takes it, when it plays and does not fade
    };
    for (const Case& c :
         {Case{"<se name=\"se_a\" volume=\"abc\">", "<se>：volumeの指定が不正です:abc\n", true,
               false, fullLevel},
          Case{"<se name=\"se_a\" fadeintime=\"slow\">", "<se>：fadeintimeの指定が不正です:slow\n",
               true, false, fullLevel},
          Case{"<se name=\"se_a\" volume=\"101\">",
               "<se>：volumeは0～100の間で指定してください。\n", true, false, fullLevel},
          Case{"<se name=\"se_a\" volume=\"150\" loop=\"on\">",
               "<se>：volumeは0～100の間で指定してください。\n", true, false, fullLevel},
          Case{"<se name=\"se_a\" volume=\"-5\">", "<se>：volumeは0～100の間で指定してください。\n",
               true, false, -10000},
          Case{"<se name=\"se_a\" volume=\"-1\" fadeintime=\"-1\">", "", true, false, fullLevel},
          Case{"<se name=\"se_a\" volume=\"-1\" fadeintime=\"slow\">",
               "<se>：fadeintimeの指定が不正です:slow\n", true, false, fullLevel},
          Case{"<se name=\"se_a\" volume=\"50\" fadeintime=\"-1\">", "", true, false,
               Audio::SoundManager::ToBufferVolume(0.5)},
          Case{"<se name=\"se_a\" volume=\"-2\" fadeintime=\"200\">",
               "<se>：volumeは0～100の間で指定してください。\n", true, true, 0},
          Case{"<se name=\"se_a\" volume=\"50\" fadeintime=\"slow\">",
               "<se>：fadeintimeの指定が不正です:slow\n", true, false,
               Audio::SoundManager::ToBufferVolume(0.5)},
          Case{"<se name=\"se_a\" volume=\"0\" fadeintime=\"200\">", "", true, true, 0}}) {
        SCOPED_TRACE(c.line);
        // Unloading first makes each case start from a freshly loaded se_a.
        m_sounds.UnloadChannel(1);
        EXPECT_EQ(Play(c.line), Scenario::kPlaying);
        EXPECT_EQ(NewLines(), Sjis(c.log));
        ASSERT_EQ(m_sounds.IsLoaded("se_a"), c.plays);
        if (!c.plays) continue;
        Audio::Sound* sound = m_sounds.FindSound("se_a");
        // The buffer volume is checked only when not fading, since a fading sound's level changes
        // as it runs; -5 unfaded leaves the buffer at -10000, while -2 with a fade-in of 200
        // starts from 0.
        EXPECT_EQ(sound->GetState() == Audio::Sound::FadingIn, c.fading);
        if (!c.fading) {
            EXPECT_EQ(sound->GetVolume(), c.volume);
        }
        // At the channel's level the sound carries no script level, so nothing of its own is kept
        // for it.
        if (c.volume == fullLevel) {
            EXPECT_FALSE(sound->GetScriptLevel());
        }
    }
}

TEST_F(SoundMovieEffectCommandsTest, AJumpStopsAtAskSaveButSkipsMoviesAndNamesStayInTheFolder) {
    Variable::PlayData data;
    Conductor().m_mode = 4;
    // In mode 4 a movie is skipped, so the scenario keeps playing.
    EXPECT_EQ(Play("<movie file=\"op\">"), Scenario::kPlaying);
    EXPECT_EQ(Play("<asksave>", 7), Scenario::kSceneWait);
    // Stopping at the ask-save ends the jump, returning the mode to 0.
    EXPECT_EQ(Conductor().m_mode, 0);
    EXPECT_EQ(data.scriptLine, 8) << "a game saved here resumes after it";
    EXPECT_EQ(Dialogue().m_state, Objects::TextBox::kHidden);
    // Without a movie scene to make, the scenario passes through the scene wait.
    EXPECT_EQ(Play("<movie file=\"op\">"), Scenario::kSceneWait);
    EXPECT_EQ(Play("<movie>"), Scenario::kPlaying);
    EXPECT_EQ(NewLines(), Sjis("<movie>：fileの指定が必要です。\n"));
    // Names that would lead out of the movie folder go no further.
    EXPECT_EQ(Play("<movie file=\"../Save/op\">"), Scenario::kPlaying);
    EXPECT_EQ(Play("<movie file=\"/tmp/op\">"), Scenario::kPlaying);
    EXPECT_EQ(NewLines(), Sjis("<movie>：フォルダの外のファイルは指定できません。(../Save/op)\n"
                               "<movie>：フォルダの外のファイルは指定できません。(/tmp/op)\n"));
}

// The play stops at an ask-save: every channel fades out, music the script paused too.
TEST_F(SoundMovieEffectCommandsTest, AskSaveFadesOutEverySoundPausedOrNot) {
    Variable::PlayData data;
    Play("<bgm name=\"m1\">");
    Play("<bgm state=\"pause\">");
    Play("<se name=\"se_a\" loop=\"on\">");
    ASSERT_TRUE(m_sounds.FindSound("m1")->IsPaused());
    EXPECT_EQ(Play("<asksave>", 7), Scenario::kSceneWait);
    // Both the paused music and the looping effect move into FadingOut.
    for (const char* name : {"m1", "se_a"})
        EXPECT_EQ(m_sounds.FindSound(name)->GetState(), Audio::Sound::FadingOut) << name;
}

// The jump locks the window; the ask-save hides it before it is shown again, so the lock
// must end with the jump, or no click would bring the window back for the pages that follow.
TEST_F(SoundMovieEffectCommandsTest, AfterAJumpStopsAtAskSaveAClickOpensTheWindow) {
    Variable::PlayData data;
    // StartJump is what locks the dialogue window, as the comment above describes.
    m_scene->StartJump();
    EXPECT_EQ(Play("<asksave>", 7), Scenario::kSceneWait);
    EXPECT_EQ(Dialogue().m_state, Objects::TextBox::kHidden);
    // A left click inside the screen is enough to start the hidden window opening again.
    m_scene->OnLeftButtonUp({500, 300});
    EXPECT_EQ(Dialogue().m_state, Objects::TextBox::kOpening);
}

TEST_F(SoundMovieEffectCommandsTest, AnEffectNameThatIsNotRegisteredIsReported) {
    // An empty manager, so every effect name is unknown.
    const Effects::EffectManager effects;  // nothing registered
    EXPECT_EQ(Play("<effect name=\"無い\">"), Scenario::kPlaying);
    EXPECT_EQ(NewLines(), Sjis("<effect>存在しないエフェクトです。:無い\n"));
    // With no name there is nothing to look up, and nothing is logged.
    EXPECT_EQ(Play("<effect>"), Scenario::kPlaying);
    EXPECT_EQ(NewLines(), "");
}

}  // namespace
