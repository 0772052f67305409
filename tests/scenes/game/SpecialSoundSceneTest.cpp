// The music room on a small layout: two short tracks, the play, stop and pause buttons, the
// now-playing title and both time displays (the length with a hundreds-of-minutes digit). The
// sound runs on an offline device that the test mixes and ticks by hand.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "audio/BgmManager.h"
#include "audio/OggFixture.h"
#include "audio/Sound.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "platform/sound.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/CellSheetFixture.h"
#include "scenes/game/SpecialSoundScene.h"
#include "variable/Preference.h"

namespace {

using Scenes::SpecialSoundScene;

// Samples per second, used for the encoded tones, the held device and the buffers PlayFor mixes.
constexpr int kRate = 44100;
constexpr int kDigitV = 200;  // the settings' cell of the digit 0
// The v of the now-playing cell shown while no track is set.
constexpr int kNoTitleV = 360;
constexpr Input::Point kTitle1{100, 100}, kTitle2{100, 150}, kPlay{300, 400}, kStop{360, 400},
    kPause{420, 400}, kNowPlaying{500, 20};
// Digit parts, highest place first: the length's minutes from the hundreds, then its seconds;
// the position's minutes and seconds.
const std::vector<std::pair<std::string, Input::Point>> kLengthDigits = {
    {"sound_time_min100", {500, 100}},
    {"sound_time_min10", {510, 100}},
    {"sound_time_min1", {520, 100}},
    {"sound_time_sec10", {540, 100}},
    {"sound_time_sec1", {550, 100}}};
// Position digits have no hundreds-of-minutes place.
const std::vector<std::pair<std::string, Input::Point>> kPositionDigits = {
    {"sound_nowtime_min10", {500, 200}},
    {"sound_nowtime_min1", {510, 200}},
    {"sound_nowtime_sec10", {530, 200}},
    {"sound_nowtime_sec1", {540, 200}}};

// Builds the now-playing board, five buttons and nine digit boards. It inserts the track rows out
// of index order and writes three mono tones: first lasts 2.5 s, second 1 s and menu 0.5 s.
class SpecialSoundSceneTest : public ScenesTest::CellSheetFixture {
protected:
    void SetUp() override {
        CellSheetFixture::SetUp();
        std::string layout = "layout\nboard sp_sound_nowplay 500 20 cells.png 0 0 100 40\n";
        for (const auto& [at, name] : {std::pair{kTitle1, "sp_sound_title01"},
                                       {kTitle2, "sp_sound_title02"},
                                       {kPlay, "sp_sound_play"},
                                       {kStop, "sp_sound_stop"},
                                       {kPause, "sp_sound_pause"}})
            layout += "button " + std::to_string(at.x) + " " + std::to_string(at.y) +
                      " cells.tsobj#" + name + "\n";
        for (const auto* digits : {&kLengthDigits, &kPositionDigits})
            for (const auto& [name, at] : *digits)
                layout += "board " + name + " " + std::to_string(at.x) + " " +
                          std::to_string(at.y) + " cells.png 0 0 10 40\n";
        WriteCompiled("Resource/Layout/SP_Sound.tslay", layout);
        // The second track's name has blanks around it, as the database may hold it.
        ExecGame(R"(
CREATE TABLE special_sound ("index" INTEGER, name TEXT, u INTEGER, v INTEGER,
    x1 INTEGER, y1 INTEGER, x2 INTEGER, y2 INTEGER, x3 INTEGER, y3 INTEGER, x4 INTEGER, y4 INTEGER);
INSERT INTO special_sound VALUES
    (2, ' second ', 0, 80, 100, 150, 140, 150, 140, 190, 100, 190),
    (1, 'first', 0, 40, 100, 100, 140, 100, 140, 140, 100, 140);
)");
        // kRate * 5 / 2 frames at kRate is 2.5 s, which the length display shows as 2 whole
        // seconds.
        m_tree.Write(
            "Resource/Sound/BGM/first.ogg",
            AudioTest::EncodeOgg(AudioTest::Tone(kRate * 5 / 2, 1, kRate, 440, 0.3), 1, kRate));
        m_tree.Write("Resource/Sound/BGM/second.ogg",
                     AudioTest::EncodeOgg(AudioTest::Tone(kRate, 1, kRate, 330, 0.3), 1, kRate));
        m_tree.Write(
            "Resource/Sound/BGM/menu.ogg",
            AudioTest::EncodeOgg(AudioTest::Tone(kRate / 2, 1, kRate, 220, 0.3), 1, kRate));
        // A digit d is drawn from the cell at u = d × kCellWidth, v = kDigitV; Shown reads the
        // digits back this way.
        m_settings.m_specialSetting.soundNumberUV = {0, kDigitV};
        m_settings.m_specialSetting.soundTitleUV = {0, kNoTitleV};
        Scenes::RegisterSceneClass(SpecialSoundScene::kClassName, &SpecialSoundScene::Create);
        StartEngine();
        Variable::Preference::GetInstance()->screenfade = 0;
        // The test mixes the sound and ticks its timer itself.
        m_device = HoldSound(kRate);
        Frame();
        // The menu music is started before the room is pushed, so the room's stopping and
        // restarting of it can be seen.
        Audio::BgmManager::GetInstance()->Push("menu");
        m_room = dynamic_cast<SpecialSoundScene*>(Manager().CreateScene("SpecialSoundScene"));
        ASSERT_NE(m_room, nullptr);
        Manager().PushScene(m_room, Manager().GetCurrentScene());
        Frames(2);
    }

    void Press(Input::Point at) {
        Click({at.x + 4, at.y + 4});
        Frames(20);
    }
    // Mixes `ms` of sound, ticks the sound timer on its own thread, then runs a frame.
    void PlayFor(int ms) {
        // The buffer holds stereo 16-bit samples for the given span: 1200 ms gives 52920 frames,
        // or 105840 values. Render is passed the frame count.
        std::vector<std::int16_t> out(static_cast<std::size_t>(kRate) * ms / 1000 * 2);
        m_device->Render(out.data(), static_cast<int>(out.size() / 2));
        // The join makes the timer's effects finish before the frame reads them.
        std::thread timer([] { Audio::SoundManager::GetInstance()->OnTimer(); });
        timer.join();
        Frame();
    }
    // The digits shown, highest place first; "." for a hidden place.
    std::string Shown(const std::vector<std::pair<std::string, Input::Point>>& digits) {
        std::string text;
        for (const auto& [name, at] : digits) {
            // Samples 5 and 20 pixels into the digit board. A cell in the digit row gives u /
            // kCellWidth as the digit; any other cell counts as hidden.
            const Cell cell = CellAt(at.x + 5, at.y + 20);
            text += cell.v == kDigitV ? static_cast<char>('0' + cell.u / kCellWidth) : '.';
        }
        return text;
    }
    int Held(const char* name) {
        auto* button = dynamic_cast<Controls::Button*>(m_room->m_layout.FindPart(name));
        return button ? button->m_held : -1;
    }
    // Counts as playing only when the sound exists, is in the Playing state and is not paused.
    static bool Playing(const std::string& name) {
        Audio::Sound* sound = Audio::SoundManager::GetInstance()->FindSound(name);
        return sound && sound->GetState() == Audio::Sound::Playing && !sound->IsPaused();
    }

    SpecialSoundScene* m_room = nullptr;
    Platform::SoundDevice* m_device = nullptr;  // owned by the sound manager
};

TEST_F(SpecialSoundSceneTest, ATrackPlaysOnceAndTheRoomReturnsToStoppedAtItsEnd) {
    EXPECT_FALSE(Playing("menu")) << "the menu music stops on entry";
    EXPECT_EQ(m_room->m_playState, SpecialSoundScene::kStopped);
    EXPECT_EQ(Held("sp_sound_stop"), 1);
    EXPECT_EQ(CellAt(kNowPlaying.x + 5, kNowPlaying.y + 20), (Cell{0, kNoTitleV}));

    Press(kTitle1);
    EXPECT_EQ(m_room->m_currentTrack, 0) << "rows in index order";
    EXPECT_TRUE(Playing("first"));
    EXPECT_EQ(Held("sp_sound_title01"), 1);
    EXPECT_EQ(Held("sp_sound_play"), 1);
    EXPECT_EQ(Held("sp_sound_stop"), 0);
    EXPECT_EQ(CellAt(kNowPlaying.x + 5, kNowPlaying.y + 20), (Cell{0, 40}));
    // After 1.2 s, the length reads 2 whole seconds with the hundreds place hidden, and the
    // position reads 1 second.
    PlayFor(1200);
    EXPECT_EQ(Shown(kLengthDigits), ".0002");
    EXPECT_EQ(Shown(kPositionDigits), "0001");

    // The 1200 + 1400 + 50 ms played pass the 2.5 s track, so the room falls back to stopped with
    // no current track and both times at zero.
    PlayFor(1400);
    PlayFor(50);
    EXPECT_EQ(m_room->m_playState, SpecialSoundScene::kStopped);
    EXPECT_EQ(m_room->m_currentTrack, -1);
    EXPECT_EQ(Held("sp_sound_stop"), 1);
    EXPECT_EQ(Held("sp_sound_title01"), 1) << "the title stays held";
    EXPECT_EQ(Shown(kLengthDigits), ".0000");
    EXPECT_EQ(Shown(kPositionDigits), "0000");
    EXPECT_FALSE(Audio::SoundManager::GetInstance()->IsLoaded("second")) << "nothing advances";

    Press(kTitle2);
    EXPECT_TRUE(Playing("second")) << "the name is used without its blanks";
    // Leaving the room unloads the playing track and starts the menu music again.
    Manager().ReturnFromScene(m_room);
    Frames(2);
    EXPECT_FALSE(Audio::SoundManager::GetInstance()->IsLoaded("second"));
    EXPECT_TRUE(Playing("menu")) << "the menu music starts again";
}

TEST_F(SpecialSoundSceneTest, PauseContinuesStopForgetsAndATitleRestarts) {
    Press(kTitle1);
    // Pausing at about 1.1 s freezes the position display at 1 even while a further second of
    // sound is mixed.
    PlayFor(1100);
    Press(kPause);
    EXPECT_EQ(m_room->m_playState, SpecialSoundScene::kPaused);
    EXPECT_EQ(Held("sp_sound_pause"), 1);
    PlayFor(1000);
    EXPECT_EQ(Shown(kPositionDigits), "0001") << "the paused time stays";
    Press(kPlay);
    EXPECT_TRUE(Playing("first"));
    const double resumed = Audio::SoundManager::GetInstance()->GetPosition("first");
    EXPECT_GE(resumed, 1000) << "continues where it paused";

    Press(kPause);
    // Choosing a title while paused starts that track from its beginning rather than resuming.
    Press(kTitle2);
    EXPECT_TRUE(Playing("second"));
    EXPECT_LT(Audio::SoundManager::GetInstance()->GetPosition("second"), 100) << "from its start";

    // Stop clears the current track and releases the title button. A later play holds its button
    // but has nothing to play.
    Press(kStop);
    EXPECT_EQ(m_room->m_currentTrack, -1);
    EXPECT_EQ(Held("sp_sound_title02"), 0);
    Press(kPlay);
    EXPECT_EQ(Held("sp_sound_play"), 1);
    EXPECT_FALSE(Playing("first"));
    EXPECT_FALSE(Playing("second")) << "play without a track plays nothing";
}

TEST_F(SpecialSoundSceneTest, TimesShowWholeSecondsAndEveryDigitOfTheMinutes) {
    const struct {
        double ms;
        const char* shown;
    } cases[] = {
        {185900, ".0305"},                   // 3:05.9
        {(100 * 60 + 7) * 1000.0, "10007"},  // cut to "10" by a two-digit field before
        {(999 * 60 + 59) * 1000.0, "99959"},
        {-5, ".0000"},
    };
    // The hundreds place shows only from 100 minutes upward: 185900 ms is 185 s, or 3:05 with the
    // hundreds hidden, while 6007 s is 100:07 and shows all five digits. A negative time shows
    // zeros.
    for (const auto& c : cases) {
        m_room->ShowTime(SpecialSoundScene::kLengthMinutes, SpecialSoundScene::kLengthSeconds,
                         c.ms);
        Frame();
        EXPECT_EQ(Shown(kLengthDigits), c.shown) << c.ms;
    }
}

}  // namespace
