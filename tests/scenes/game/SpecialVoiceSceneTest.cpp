// The voice room on a small tree: two characters, sets and lines gated by system variables,
// a stand image "stand" and a second one "other" (each with three mouth frames), voices of
// a tone on an offline sound device that the test mixes, and a hand-stepped clock so that the
// scene manager feeds the gain listeners every sixth frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "audio/BgmManager.h"
#include "audio/OggFixture.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "objects/Character.h"
#include "platform/clock.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/sound.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/SpecialVoiceScene.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace {

using Scenes::SpecialVoiceScene;
using ScenesTest::SceneFixture;

constexpr int kRate = 44100;
constexpr std::uint32_t kFrameMs = 10;
constexpr int kFramesPerFeed = 6;  // the manager feeds the listeners more than 50 ms apart

constexpr Input::Point kChara1{10, 10}, kChara2{60, 10}, kVol1{10, 40}, kVol2{60, 40};
constexpr Input::Point kBack{300, 300};
Input::Point LineAt(int n) { return {10, 60 + 20 * (n - 1)}; }

constexpr const char* kTables = R"(
CREATE TABLE special_voice_vol (character_id INTEGER, vol_id INTEGER, background TEXT,
    stand TEXT, information TEXT, open_flags TEXT, face INTEGER);
CREATE TABLE special_voice_menu (id INTEGER PRIMARY KEY, character_id INTEGER, vol_id INTEGER,
    voice_name TEXT, title TEXT);
CREATE TABLE special_voice_character (voice_name TEXT, kind INTEGER, time INTEGER, layer TEXT,
    object TEXT, face INTEGER);
INSERT INTO systemvariable VALUES ('a', 0), ('b', 2);
INSERT INTO special_voice_vol VALUES
    (0, 0, 'bg', 'stand', 'open set', '', 1),
    (0, 1, 'bg', 'stand', 'locked set', 'a', 2),
    (1, 0, 'bg', 'stand', 'locked character', 'a & b', 1);
INSERT INTO special_voice_menu (character_id, vol_id, voice_name, title) VALUES
    (0, 0, 'v1', 'one'), (0, 0, 'v2', 'two'), (0, 0, 'v3', 'three'),
    (0, 1, 'locked', 'locked line');
)";

class SpecialVoiceSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ExecGame(kTables);
        WritePicture("UI/vr.png", 64, 64, 0xFF405060);
        WritePicture("Background/bg.png", 32, 18, 0xFF203040);
        WritePicture("Character/stand.png", 32, 16, 0xFFC08060);
        WriteCompiled("Resource/Object/UI/vr.tsobj",
                      "button\nname vr\nimage vr.png\nnormal 0 0 40 16\nhover 0 16 40 16\n"
                      "pressed 0 32 40 16\ndisabled 0 48 40 16\n");
        std::string layout = "layout\nboard textbox 200 200 vr.png 0 0 1 1\n";
        const auto button = [&](Input::Point at, const std::string& name) {
            layout += "button " + std::to_string(at.x) + " " + std::to_string(at.y) + " vr.tsobj#" +
                      name + "\n";
        };
        button(kChara1, "sp_voice_chara01");
        button(kChara2, "sp_voice_chara02");
        button(kVol1, "sp_voice_VOL1");
        button(kVol2, "sp_voice_VOL2");
        for (int n = 1; n <= SpecialVoiceScene::kVoiceButtonCount; ++n)
            button(LineAt(n), "sp_voice_titlebase" + std::to_string(n));
        button(kBack, "!_back");
        WriteCompiled("Resource/Layout/SP_Voice.tslay", layout);
        for (const char* name : {"stand", "other"}) {
            // Face 1 and 2, and three mouth frames a set.
            WriteCompiled(std::string("Resource/Object/Character/") + name + ".tsobj",
                          std::string("character\nname ") + name +
                              "\nimage stand.png\nanchor 0 0\nbase 0 0 16 16\n"
                              "face normal 0 0\nframe 16 0 4 4\nface smile 0 0\nframe 20 0 4 4\n"
                              "mouth normal 4 8\nframe 16 8 4 2\nframe 20 8 4 2\nframe 24 8 4 2\n"
                              "mouth smile 4 8\nframe 16 12 4 2\nframe 20 12 4 2\n"
                              "frame 24 12 4 2\n");
        }
        for (const char* voice : {"v1", "v2", "v3", "locked"}) WriteVoice(voice, 2000);
        m_tree.Write("Resource/Sound/BGM/menu.ogg",
                     AudioTest::EncodeOgg(AudioTest::Tone(kRate, 2, kRate, 330, 0.3), 2, kRate));

        Setting::SettingFont font{"IPAGothic", 16, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 1, 1};
        m_settings.m_specialSetting.voiceItemFont = font;
        m_settings.m_specialSetting.voiceInformationFont = font;
        m_settings.m_specialSetting.voiceSelectItemColor = 0xFFFFD080;
        m_settings.m_voiceSetting.mouseThresholdLow = 100;
        m_settings.m_voiceSetting.mouseThresholdHigh = 1000;
        m_settings.m_positionSetting.characterCenter = {300, 20};
        m_settings.m_positionSetting.characterCenterRight = {400, 30};
    }

    void TearDown() override {
        StopEngine();
        SceneFixture::TearDown();
    }

    void WritePicture(const std::string& relative, int width, int height, std::uint32_t color) {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, color);
        const auto file = m_tree.Path() / "Resource/Texture" / relative;
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(Platform::SavePng(file.string(), pixels.data(), width, height, width * 4));
    }

    // A tone at half scale, in the voice folder of its first letter. Not a whole number of
    // cycles in the 50 ms between two feeds, so that the level read at each is not 0.
    void WriteVoice(const std::string& name, int ms) {
        const int n = std::toupper(name[0]) - 'A' + 1;
        m_tree.Write(
            Utility::AppendTwoDigits("Resource/Voice", n) + "/" + name + ".ogg",
            AudioTest::EncodeOgg(AudioTest::Tone(kRate * ms / 1000, 1, kRate, 433, 0.5), 1, kRate));
    }

    // The engine on probe scene "A", the sound on an offline device without its timer.
    void Start() {
        Scenes::RegisterSceneClass(SpecialVoiceScene::kClassName, &SpecialVoiceScene::Create);
        StartEngine();
        m_sound = HoldSound(kRate);
        Step();
    }
    // The room pushed over the current scene, as the extras menu opens it.
    SpecialVoiceScene& Open() {
        if (!m_manager) Start();
        auto* room = dynamic_cast<SpecialVoiceScene*>(Manager().CreateScene("SpecialVoiceScene"));
        EXPECT_NE(room, nullptr);
        Manager().PushScene(room, Manager().GetCurrentScene());
        Step(40);  // past the snapshot fade
        return *room;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            m_clock.Advance(kFrameMs);
            Frame();
        }
    }
    // Enlarge-mode buttons report the click once their animation has run.
    void Press(Input::Point at) {
        Click({at.x + 4, at.y + 4});
        Step(40);
    }
    // Mixes the sound 50 ms at a time, each followed by one feed of the listeners; calls
    // `each` after every feed.
    template <typename Each = void (*)()>
    void PlayFor(
        int ms, Each each = [] {}) {
        for (int done = 0; done < ms; done += 50) {
            std::vector<std::int16_t> out(static_cast<std::size_t>(kRate / 20) * 2);
            m_sound->Render(out.data(), kRate / 20);
            Step(kFramesPerFeed);
            each();
        }
    }
    // One tick of the sound timer, on a thread of its own as in the game.
    static void TimerTick() {
        std::thread timer([] { Audio::SoundManager::GetInstance()->OnTimer(); });
        timer.join();
    }
    static Audio::SoundManager& Sounds() { return *Audio::SoundManager::GetInstance(); }
    Controls::Button& ButtonOf(SpecialVoiceScene& room, const std::string& name) {
        auto* button = dynamic_cast<Controls::Button*>(room.m_layout.FindPart(name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }

    Platform::ManualClock m_clock{50000};
    Platform::SoundDevice* m_sound = nullptr;
};

TEST(SpecialVoiceSceneFlags, SplitAtBarsBeforeAmpersands) {
    Variable::SystemVariableManager system;
    system.intVariables.Add("a", 0);
    system.intVariables.Add("b", 2);
    struct Case {
        const char* flags;
        bool holds;
    };
    const Case
        cases[] =
            {
                {"", true},         {"a|b", true}, {" a | b ", true}, {"a&b", false},
                {" b ", true},      {"b&b", true}, {"b&none", false}, {"a|none", false},
                {"none&a|b", true},  // split at "|" only: "none&a" is one (missing) name
                {"|", false},
            };
    for (const Case& c : cases)
        EXPECT_EQ(SpecialVoiceScene::EvaluateOpenFlags(c.flags), c.holds) << c.flags;
}

TEST_F(SpecialVoiceSceneTest, LockedCharactersAndSetsCannotBeChosenAndTheirVoicesNeverPlay) {
    SpecialVoiceScene& room = Open();
    EXPECT_EQ(ButtonOf(room, "sp_voice_chara01").m_enabled, 1);
    EXPECT_EQ(ButtonOf(room, "sp_voice_chara01").m_held, 1) << "the first one is chosen";
    EXPECT_EQ(ButtonOf(room, "sp_voice_chara02").m_enabled, 0);
    EXPECT_EQ(ButtonOf(room, "sp_voice_VOL1").m_held, 1);
    EXPECT_EQ(ButtonOf(room, "sp_voice_VOL2").m_enabled, 0);
    ASSERT_NE(room.m_standImage, nullptr);
    EXPECT_EQ(room.m_standImage->m_x, 400.0f) << "the layer's place";
    ASSERT_NE(room.m_background, nullptr);
    ASSERT_EQ(room.m_voiceTexts.size(), 3u);
    EXPECT_FALSE(Sounds().IsLoaded("v1")) << "nothing plays before a line is chosen";

    // A disabled set still tells what it holds, but its click is ignored.
    Platform::InjectPointer(*m_window, kVol2.x + 4, kVol2.y + 4);
    Step();
    EXPECT_EQ(room.m_information.m_text, "locked set");
    Press(kVol2);
    Press(kChara2);
    EXPECT_EQ(room.m_volume, 0);
    EXPECT_EQ(room.m_character, 0);
    Platform::InjectPointer(*m_window, 500, 500);
    Step();
    EXPECT_TRUE(room.m_information.m_text.empty());

    // Line 4 has no line; line 1 plays the open set's voice.
    Press(LineAt(4));
    EXPECT_FALSE(Sounds().IsLoaded("v1"));
    Press(LineAt(1));
    EXPECT_TRUE(Sounds().IsLoaded("v1"));
    EXPECT_FALSE(Sounds().IsLoaded("locked"));
    EXPECT_EQ(room.m_voiceName, "v1");
    EXPECT_EQ(ButtonOf(room, "sp_voice_titlebase1").m_held, 1);
}

TEST_F(SpecialVoiceSceneTest, WithNoCharacterAvailableNothingIsChosen) {
    ExecGame("UPDATE special_voice_vol SET open_flags = 'a';");
    SpecialVoiceScene& room = Open();
    EXPECT_EQ(ButtonOf(room, "sp_voice_chara01").m_enabled, 0);
    EXPECT_EQ(ButtonOf(room, "sp_voice_chara01").m_held, 0);
    EXPECT_TRUE(room.m_volumes.empty());
    EXPECT_EQ(room.m_standImage, nullptr);
    EXPECT_TRUE(room.m_voiceTexts.empty());
}

// Events at 0, 1500, 1600 and past the end of a 2000 ms line. The stand images that events
// replace are listeners of the playing voice, told after the room itself: deleting them
// while the sound manager tells its listeners must not reach them (the sanitizers watch).
TEST_F(SpecialVoiceSceneTest, ALinePlaysWithLipSyncAndItsEventsRunOnTheMainThread) {
    ExecGame(
        "INSERT INTO special_voice_character VALUES ('v2', 1, 0, '', '', 2), "
        "('v2', 0, 1500, '立ち絵中', 'other', 1), ('v2', 0, 1600, '', 'stand', 2), "
        "('v2', 0, 4000, '立ち絵中', 'other', 2);");
    SpecialVoiceScene& room = Open();
    ASSERT_NE(room.m_standImage, nullptr);
    EXPECT_EQ(room.m_standImage->m_faceIndex, 0);
    Press(LineAt(2));
    ASSERT_TRUE(Sounds().IsLoaded("v2"));
    EXPECT_EQ(room.m_standImage->m_faceIndex, 1) << "the event at 0 runs on the click";
    EXPECT_EQ(room.m_events.size(), 3u);

    const auto mouthMoves = [&](const char* who) {
        bool opened = false;
        PlayFor(300, [&] {
            ASSERT_NE(room.m_standImage, nullptr);
            EXPECT_EQ(room.m_standImage->m_name, who);
            opened |= room.m_standImage->m_mouth.m_frame != 0;
        });
        return opened;
    };
    EXPECT_TRUE(mouthMoves("stand"));
    PlayFor(1150);  // to 1450
    EXPECT_EQ(room.m_standImage->m_name, "stand");
    PlayFor(100);
    EXPECT_EQ(room.m_standImage->m_name, "other");
    EXPECT_EQ(room.m_standImage->m_x, 300.0f);
    EXPECT_EQ(room.m_standImage->m_faceIndex, 0);
    PlayFor(100);
    EXPECT_EQ(room.m_standImage->m_name, "stand") << "a layer that is no layer: (0, 0)";
    EXPECT_EQ(room.m_standImage->m_x, 0.0f);
    EXPECT_TRUE(mouthMoves("stand")) << "the new stand image lip-syncs";
    EXPECT_EQ(room.m_events.size(), 1u);

    // The voice ends and the timer unloads it; the last event waits for the main thread.
    PlayFor(100);
    TimerTick();
    EXPECT_FALSE(Sounds().IsLoaded("v2"));
    EXPECT_EQ(room.m_events.size(), 1u) << "nothing runs on the timer thread";
    EXPECT_EQ(room.m_standImage->m_name, "stand");
    Step(kFramesPerFeed);
    EXPECT_TRUE(room.m_events.empty());
    ASSERT_NE(room.m_standImage, nullptr);
    EXPECT_EQ(room.m_standImage->m_name, "other") << "the room keeps the last stand image";
    EXPECT_EQ(room.m_standImage->m_faceIndex, 1);
    EXPECT_EQ(room.m_standImage->m_mouth.m_frame, 0);
}

// A line's end reaches the room at the feed after the timer found it over; a line or a set
// chosen in between must neither take it for its own end (the new line's events would all
// run at once) nor keep the old line's events for its stand image. The handlers run right
// after the timer's tick, as a click landing in that window would.
TEST_F(SpecialVoiceSceneTest, AnEndedLineLeavesNothingForTheLineOrSetChosenNext) {
    ExecGame(
        "INSERT INTO special_voice_character VALUES ('v2', 1, 4000, '', '', 2), "
        "('v3', 0, 4000, '立ち絵中', 'other', 1);");
    SpecialVoiceScene& room = Open();
    const auto endLine = [&](const char* voice) {
        PlayFor(2100);
        TimerTick();
        ASSERT_FALSE(Sounds().IsLoaded(voice));
    };

    Press(LineAt(1));
    endLine("v1");
    room.OnVoiceButton(&ButtonOf(room, "sp_voice_titlebase2"));
    Step(kFramesPerFeed);
    EXPECT_TRUE(Sounds().IsLoaded("v2"));
    EXPECT_EQ(room.m_events.size(), 1u) << "line 2's event waits for line 2's end";
    ASSERT_NE(room.m_standImage, nullptr);
    EXPECT_EQ(room.m_standImage->m_faceIndex, 0);

    Press(LineAt(3));
    endLine("v3");
    room.OnVolumeButton(&ButtonOf(room, "sp_voice_VOL2"));
    Step(kFramesPerFeed);
    EXPECT_TRUE(room.m_events.empty());
    ASSERT_NE(room.m_standImage, nullptr);
    EXPECT_EQ(room.m_standImage->m_name, "stand") << "not line 3's stand image";
    EXPECT_EQ(room.m_standImage->m_faceIndex, 1) << "the second set's face";
}

TEST_F(SpecialVoiceSceneTest, LeavingDuringALineStopsItAndBringsBackTheMenuMusic) {
    Start();
    Audio::BgmManager::GetInstance()->Push("menu");
    ASSERT_FALSE(Sounds().HasEnded("menu"));
    Scenes::Scene* opener = Manager().GetCurrentScene();
    SpecialVoiceScene& room = Open();
    EXPECT_TRUE(Sounds().HasEnded("menu")) << "silent while the room is open";

    Press(LineAt(1));
    ASSERT_TRUE(Sounds().IsLoaded("v1"));
    Press(kBack);
    EXPECT_NE(Manager().GetCurrentScene(), &room);
    EXPECT_EQ(Manager().GetCurrentScene(), opener);
    EXPECT_FALSE(Sounds().IsLoaded("v1"));
    EXPECT_FALSE(Sounds().HasEnded("menu"));
}

}  // namespace
