// The options screen on a small layout: the message group, the full-screen switch, the BGM
// level, two voice groups with the second character's name button, one help label, reset and
// back, pushed over a probe scene as the play scene would push it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "io/DataBaseManager.h"
#include "objects/Dialog.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/ConfigScene.h"
#include "sqlite/Connection.h"
#include "sqlite/PreparedStatement.h"
#include "variable/Preference.h"

namespace {

using Scenes::ConfigScene;
using ScenesTest::SceneFixture;

// Top-left corners of the options' fixed hit areas.
constexpr Input::Point kMessageAll{277, 132}, kMessageSlow{428, 140}, kFullOn{316, 252};
constexpr Input::Point kBgmStep1{600, 100}, kReset{600, 300}, kBack{600, 360};
constexpr Input::Point kChara2{100, 460}, kHelpLabel{70, 130};

class ConfigSceneTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        const std::vector<std::uint32_t> sheet(128 * 64, 0xFF405060);
        ASSERT_TRUE(Platform::SavePng((m_tree.Path() / "Resource/Texture/UI/opt.png").string(),
                                      sheet.data(), 128, 64, 128 * 4));
        WriteCompiled("Resource/Object/UI/opt.tsobj",
                      "button\nname opt\nimage opt.png\nnormal 0 0 36 18\nhover 36 0 36 18\n"
                      "pressed 72 0 36 18\ndisabled 0 18 36 18\n");
        std::string layout = "layout\nboard textbox 500 500 opt.png 0 0 100 32\n";
        const auto button = [&](Input::Point at, const std::string& name) {
            layout += "button " + std::to_string(at.x) + " " + std::to_string(at.y) +
                      " opt.tsobj#" + name + "\n";
        };
        button({65, 125}, "config_menu01");
        button(kMessageAll, "config_message_all");
        button({326, 134}, "config_message_fast");
        button({378, 137}, "config_message_normal");
        button(kMessageSlow, "config_message_slow");
        button(kFullOn, "config_on_full");
        button({374, 255}, "config_off_full");
        for (int step = 1; step <= 7; ++step)
            button({kBgmStep1.x + 40 * (step - 1), kBgmStep1.y},
                   "config_BGM_" + std::to_string(step));
        for (int n = 1; n <= 2; ++n) {
            button({300, 400 + 60 * n}, "config_voice_on" + std::to_string(n));
            button({360, 400 + 60 * n}, "config_voice_off" + std::to_string(n));
        }
        button(kChara2, "config_chara02");
        button(kReset, "config_reset");
        button(kBack, "!_back");
        WriteCompiled("Resource/Layout/Config.tslay", layout);
        m_settings.m_configSetting.characterCount = 2;
        m_settings.m_dialogueSetting.messages.configSave = "save?";
        m_settings.m_dialogueSetting.messages.configReset = "reset?";
        // Into the template that the first start copies.
        SQLite::Connection save;
        ASSERT_TRUE(save.Open((m_tree.Path() / "bin" / "savedata.tsed").string()));
        ASSERT_TRUE(save.Execute("INSERT INTO charactervoicedata VALUES ('mina', 1), ('yui', 1);"));
    }

    // The fixture takes the static registrations; the engine gets this one afresh.
    void StartEngine() {
        Scenes::RegisterSceneClass(ConfigScene::kClassName,
                                   [] { return std::make_unique<ConfigScene>(); });
        SceneFixture::StartEngine();
    }

    void TearDown() override {
        StopEngine();
        SceneFixture::TearDown();
    }

    // The engine on probe scene "A" with the options screen pushed over it.
    ConfigScene& Open() {
        if (!m_manager) StartEngine();
        Options().screenfade = 0;  // no snapshot fade holding the input
        Frame();
        auto* screen = dynamic_cast<ConfigScene*>(Manager().CreateScene("ConfigScene"));
        EXPECT_NE(screen, nullptr);
        Manager().PushScene(screen, Manager().GetCurrentScene());
        Frames(2);
        return *screen;
    }
    // Clicks an answer of the open question and waits until it is heard.
    void Answer(Input::Point button) {
        ASSERT_NE(Manager().GetDialog(), nullptr);
        Click(button);
        for (int i = 0; i < 40 && Manager().GetDialog(); ++i) Frame();
        Frames(3);
    }
    // Enlarge-mode buttons report the click once their animation has run.
    void Press(Input::Point at) {
        Click({at.x + 4, at.y + 4});
        Frames(40);
    }
    static Variable::Preference& Options() { return *Variable::Preference::GetInstance(); }
    static double BgmVolume() { return Audio::SoundManager::GetInstance()->GetChannelVolume(0); }
    // Row 0 of systemdata as stored.
    int StoredOption(const std::string& column) {
        const auto query = IO::DataBaseManager::GetInstance()->m_saveData.Prepare(
            "SELECT " + column + " FROM systemdata WHERE id = 0");
        return query && query->Step() ? query->ColumnInt(0) : -1;
    }
};

TEST_F(ConfigSceneTest, ImmediateOptionsApplyAndStoreAtOnceTheOthersWhenLeaving) {
    ConfigScene& screen = Open();
    ASSERT_EQ(Options().bgmvolume, 3);
    ASSERT_EQ(Options().messagespeed, 2);
    EXPECT_EQ(screen.m_groups[ConfigScene::kMessage].GetSelected(), 2);
    EXPECT_EQ(screen.m_groups[ConfigScene::kFull].GetSelected(), 1) << "stored off";

    Press(kBgmStep1);
    EXPECT_EQ(Options().bgmvolume, 0);
    EXPECT_DOUBLE_EQ(BgmVolume(), Variable::Preference::GetVolumeLevel(0)) << "heard at once";
    EXPECT_EQ(StoredOption("bgmvolume"), 0);
    Press(kMessageSlow);
    EXPECT_EQ(StoredOption("messagespeed"), 2) << "stored only when the screen stores";

    // From here on directly: a headless window in full screen maps the pointer elsewhere.
    Controls::MultiSelect& full = screen.m_groups[ConfigScene::kFull];
    Manager().m_deviceReady = 1;
    full.OnOptionClick(full.m_options[0]);
    EXPECT_EQ(StoredOption("fullscreen"), 1);
    EXPECT_EQ(Manager().m_deviceReady, 0) << "the next frame resets the display";
    Frame();
    screen.Back(nullptr);
    ASSERT_NE(Manager().GetDialog(), nullptr) << "changes ask before leaving";
    Manager().GetDialog()->m_result = Scenes::Scene::kDialogYes;
    Frames(3);
    EXPECT_NE(Manager().GetCurrentScene(), &screen);
    EXPECT_EQ(StoredOption("messagespeed"), 3);

    // The next start reads what was stored.
    StopEngine();
    StartEngine();
    Frame();
    EXPECT_EQ(Options().messagespeed, 3);
    EXPECT_EQ(Options().bgmvolume, 0);
    EXPECT_EQ(Options().fullscreen, 1);
}

TEST_F(ConfigSceneTest, LosingTheFocusInFullScreenShowsTheSwitchOffAndKeepsItOff) {
    // Unless the game is closing, when the player's choice stays as it was.
    for (const int closing : {0, 1}) {
        SCOPED_TRACE(closing);
        ConfigScene& screen = Open();
        Controls::MultiSelect& full = screen.m_groups[ConfigScene::kFull];
        full.OnOptionClick(full.m_options[0]);
        Frame();
        ASSERT_EQ(Options().fullscreen, 1);
        ASSERT_FALSE(m_graphics->IsWindowed());

        // The main frame hears the window lose the focus, as the window system tells it.
        CMainFrame frame;
        frame.m_closeAllowed = closing;
        m_window->SetEventHandler(
            [&frame](const Platform::WindowEvent& e) { frame.HandleEvent(e); });
        Platform::InjectFocus(*m_window, false);
        Platform::PumpEvents(0);
        Platform::InjectFocus(*m_window, true);
        Platform::PumpEvents(0);
        m_window->SetEventHandler({});
        EXPECT_EQ(Options().fullscreen, closing);
        EXPECT_EQ(full.GetSelected(), closing ? 0 : 1) << "the screen shows the option";
        if (!closing) {
            Frame();
            EXPECT_TRUE(m_graphics->IsWindowed());
            // A level click stores and applies every immediate option the screen shows.
            Press(kBgmStep1);
            EXPECT_EQ(StoredOption("fullscreen"), 0);
            Frame();
            EXPECT_TRUE(m_graphics->IsWindowed()) << "not back into full screen";
        }
        StopEngine();
    }
}

TEST_F(ConfigSceneTest, AnsweringNoRestoresTheLevelAndVolumeFromBeforeTheScreen) {
    ConfigScene& screen = Open();
    Press(kBgmStep1);
    ASSERT_EQ(Options().bgmvolume, 0);
    Press(kBack);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    Answer(kNoButton);
    EXPECT_NE(Manager().GetCurrentScene(), &screen);
    EXPECT_EQ(Options().bgmvolume, 3);
    EXPECT_EQ(StoredOption("bgmvolume"), 3);
    EXPECT_DOUBLE_EQ(BgmVolume(), Variable::Preference::GetVolumeLevel(3));
}

TEST_F(ConfigSceneTest, ResetShowsTheDefaultsAndNoAtTheExitBringsBackTheOldValues) {
    // The defaults: normal message speed, the middle volume step; a voice switched off stays
    // off. (A second Preference would take over the process-wide one.)
    constexpr int kDefaultSpeed = 2, kDefaultStep = 3;
    ConfigScene& screen = Open();
    Options().messagespeed = 0;
    Options().bgmvolume = 6;
    Options().characterVoices[1]->play = 0;
    screen.LoadFromPreference();
    screen.m_initialSelections = screen.CollectSelections();
    ASSERT_EQ(screen.m_voiceGroups[1].GetSelected(), 1);

    Press(kReset);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    Answer(kYesButton);
    EXPECT_EQ(Options().messagespeed, kDefaultSpeed);
    EXPECT_EQ(screen.m_groups[ConfigScene::kMessage].GetSelected(), kDefaultSpeed);
    EXPECT_EQ(screen.m_levels[ConfigScene::kBgm].m_level, kDefaultStep);
    EXPECT_DOUBLE_EQ(BgmVolume(), Variable::Preference::GetVolumeLevel(kDefaultStep));
    EXPECT_EQ(screen.m_voiceGroups[0].GetSelected(), 0);
    EXPECT_EQ(screen.m_voiceGroups[1].GetSelected(), 1) << "the voice switched off stays off";
    EXPECT_EQ(Options().characterVoices[1]->play, 0);

    Press(kBack);
    ASSERT_NE(Manager().GetDialog(), nullptr) << "a reset is a change";
    Answer(kNoButton);
    EXPECT_EQ(Options().messagespeed, 0);
    EXPECT_EQ(Options().bgmvolume, 6);
    EXPECT_EQ(Options().characterVoices[1]->play, 0);
}

TEST_F(ConfigSceneTest, AResetKeptOnLeavingKeepsTheVoicesSwitchedOff) {
    ConfigScene& screen = Open();
    Options().messagespeed = 0;
    Options().characterVoices[0]->play = 0;
    Options().characterVoices[1]->play = 0;
    screen.LoadFromPreference();
    screen.m_initialSelections = screen.CollectSelections();

    Press(kReset);
    Answer(kYesButton);
    Press(kBack);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    Answer(kYesButton);
    EXPECT_EQ(Options().messagespeed, 2) << "the reset was kept";
    EXPECT_EQ(Options().characterVoices[0]->play, 0);
    EXPECT_EQ(Options().characterVoices[1]->play, 0);
    const auto stored = IO::DataBaseManager::GetInstance()->m_saveData.Prepare(
        "SELECT COUNT(*) FROM charactervoicedata WHERE play = 0 AND name IN ('mina', 'yui')");
    ASSERT_TRUE(stored && stored->Step());
    EXPECT_EQ(stored->ColumnInt(0), 2);
}

TEST_F(ConfigSceneTest, TheNameButtonTogglesItsCharactersVoiceUntilTheScreenStores) {
    ConfigScene& screen = Open();
    ASSERT_EQ(Options().characterVoices.size(), 2u);
    Press(kChara2);
    EXPECT_EQ(screen.m_voiceGroups[1].GetSelected(), 1) << "on becomes off";
    EXPECT_EQ(screen.m_voiceGroups[0].GetSelected(), 0);
    EXPECT_EQ(Options().characterVoices[1]->play, 1) << "nothing stored yet";
    Press(kChara2);
    EXPECT_EQ(screen.m_voiceGroups[1].GetSelected(), 0);
    Press(kChara2);
    screen.ApplyAndSave();
    EXPECT_EQ(Options().characterVoices[1]->play, 0);
    const auto query = IO::DataBaseManager::GetInstance()->m_saveData.Prepare(
        "SELECT play FROM charactervoicedata WHERE name = 'yui'");
    ASSERT_TRUE(query && query->Step());
    EXPECT_EQ(query->ColumnInt(0), 0);
}

// A full disk: the answer to the save question cannot be stored, and the player is told before
// the screen is left as asked; the stores at the end of the game are told too.
TEST_F(ConfigSceneTest, OptionsAndReadMarksThatCannotBeStoredAreTold) {
    ConfigScene& screen = Open();
    m_settings.m_dialogueSetting.messages.configSaveFailed = "not stored";
    m_settings.m_dialogueSetting.messages.quitSaveFailed = "not stored at the end";
    Press(kMessageSlow);
    ExecSave("PRAGMA query_only = 1;");  // every write of the game's connection fails
    Press(kBack);
    ASSERT_NE(Manager().GetDialog(), nullptr);
    Answer(kYesButton);
    ASSERT_NE(Manager().GetDialog(), nullptr) << "the failure is told";
    EXPECT_EQ(Manager().GetDialog()->m_identifier, ConfigScene::kSaveFailedDialog);
    EXPECT_EQ(Manager().GetCurrentScene(), &screen) << "left once the player has read it";
    Answer(kNoticeButton);
    EXPECT_NE(Manager().GetCurrentScene(), &screen);
    EXPECT_EQ(StoredOption("messagespeed"), 2);

    std::vector<std::string> told;
    Platform::SetMessageBoxHandler([&](const std::string&, const std::string& text,
                                       Platform::MessageBoxIcon) { told.push_back(text); });
    StopEngine();
    Platform::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(told, std::vector<std::string>{"not stored at the end"});
}

TEST_F(ConfigSceneTest, LeavingUnchangedStoresSilentlyAndTheHelpFollowsThePointer) {
    ConfigScene& screen = Open();
    auto* help = screen.m_layout.FindPart("textbox");
    ASSERT_NE(help, nullptr);
    Platform::InjectPointer(*m_window, kHelpLabel.x, kHelpLabel.y);
    Frames(2);
    EXPECT_EQ(help->m_visible, 1);
    Platform::InjectPointer(*m_window, 900, 20);
    Frames(2);
    EXPECT_EQ(help->m_visible, 0);

    ExecSave("DELETE FROM systemdata;");
    ExecSave(
        "INSERT INTO systemdata VALUES (0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 3, 3, 3, 1);");
    Press(kBack);
    EXPECT_EQ(Manager().GetDialog(), nullptr);
    EXPECT_NE(Manager().GetCurrentScene(), &screen);
    Frames(2);
    EXPECT_EQ(StoredOption("messagespeed"), 2) << "every exit stores the options";
}

// A template holding a volume the screen has no step for (a damaged or hand-edited one) and a
// first start: the music plays at the nearest step, the screen lights that step, and leaving
// it stores that step.
TEST_F(ConfigSceneTest, AStoredVolumeWithoutItsStepIsHeardShownAndStoredAsTheNearestStep) {
    const struct {
        const char* stored;
        int step;
    } cases[] = {{"999", 6}, {"-5", 0}, {"2.6", 3}, {"4", 4}};
    const std::filesystem::path copy =
        m_tree.Path() / "share" / "Tessel" / "Scenes" / "1.0" / "savedata.tsed";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        {
            SQLite::Connection save;
            ASSERT_TRUE(save.Open((m_tree.Path() / "bin" / "savedata.tsed").string()));
            const std::string update = std::string("UPDATE systemdata SET bgmvolume = ") + c.stored;
            ASSERT_TRUE(save.Execute(update.c_str()));
        }
        std::filesystem::remove(copy);
        StartEngine();
        Frame();
        ConfigScene& screen = Open();
        const Controls::VolumeSlider& bgm = screen.m_levels[ConfigScene::kBgm];
        for (int i = 0; i < Controls::VolumeSlider::kSteps; ++i)
            EXPECT_EQ(bgm.m_steps[i]->m_held, i <= c.step ? 1 : 0) << "step " << i;
        Press(kBack);
        EXPECT_EQ(Manager().GetDialog(), nullptr) << "nothing was changed";
        EXPECT_NE(Manager().GetCurrentScene(), &screen);
        EXPECT_EQ(StoredOption("bgmvolume"), c.step);
        StopEngine();
    }
}

TEST_F(ConfigSceneTest, MoreCharactersThanVoiceGroupsAreCutToTwelve) {
    m_settings.m_configSetting.characterCount = 13;
    ConfigScene& screen = Open();
    EXPECT_EQ(screen.m_characterCount, ConfigScene::kMaxCharacters);
    EXPECT_EQ(screen.CollectSelections().size(), 10u + 12u + 3u);
}

}  // namespace
