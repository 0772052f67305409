// The way out: the quit question of the window's close, its "yes" that plays a farewell voice
// and closes the window, and the bound on the wait for that voice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/TesselApp.h"
#include "audio/OggFixture.h"
#include "audio/SoundManager.h"
#include "objects/Dialog.h"
#include "platform/system.h"
#include "scenes/EngineRegistrations.h"
#include "scenes/FarewellVoice.h"
#include "scenes/SceneFixture.h"

namespace ScenesTest {
namespace {

class SceneQuitTest : public SceneFixture {
protected:
    // A voice of `seconds` on the voice channel, named as systemvoice row `name` says.
    void AddVoice(const std::string& name, double seconds) {
        constexpr int kRate = 44100;
        const int frames = static_cast<int>(seconds * kRate);
        m_tree.Write("Resource/Voice11/" + name + ".ogg",
                     AudioTest::EncodeOgg(AudioTest::Tone(frames, 1, kRate, 440, 0.5), 1, kRate));
    }
    struct Waited {
        long asked;  // milliseconds of the waits the farewell asked for
        long held;   // milliseconds it held the calling thread: never less than asked
    };
    // The farewell as the game plays it, its waits slept on the wall clock while the sound
    // plays. A busy machine only makes `held` longer than `asked`: each bound is checked on
    // the one it cannot break.
    static Waited Farewell() {
        Waited waited{0, 0};
        const auto start = std::chrono::steady_clock::now();
        Scenes::PlayFarewellVoice([&](int ms) {
            waited.asked += ms;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
        waited.held = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
        return waited;
    }
};

TEST_F(SceneQuitTest, TheFarewellVoiceIsAwaitedButNeverForEver) {
    AddVoice("ka_bye", 0.3);
    const struct {
        const char* rows;  // systemvoice rows
        bool timer;        // whether the sound timer releases finished voices
        long atLeastMs;    // held
        long atMostMs;     // asked
    } cases[] = {
        {"", true, 0, 0},                                    // no farewell voice
        {"(6, 'ka_missing'), (1, 'ka_bye')", true, 50, 50},  // not loaded: one poll
        {"(6, 'ka_bye')", true, 250, 700},                   // released when it ends
        {"(6, 'ka_bye')", false, 800, 800},  // never released: the length and margin
    };
    for (const auto& c : cases) {
        ExecGame(std::string("DELETE FROM systemvoice;") +
                 (*c.rows ? std::string("INSERT INTO systemvoice VALUES ") + c.rows + ";" : ""));
        StartEngine();
        Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
        if (!c.timer) sounds.KillTimer();
        const Waited waited = Farewell();
        EXPECT_GE(waited.held, c.atLeastMs) << c.rows;
        EXPECT_LE(waited.asked, c.atMostMs) << c.rows;
        StopEngine();
    }
}

// The application starts the engine itself, through its main frame.
class SceneQuit : public testing::Test {
protected:
    EngineRegistrations m_registrations;
};

TEST_F(SceneQuit, ClosingAsksAndYesClosesTheWindow) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("tessel-quit-" + std::to_string(getpid()));
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    Platform::SetMessageBoxHandler([](const std::string&, const std::string&,
                                      Platform::MessageBoxIcon) {});  // no settings beside us
    {
        CTesselApp app;
        ASSERT_TRUE(app.CreateMainFrame());
        Platform::SetMessageBoxHandler({});
        CMainFrame* frame = CTesselApp::GetMainFrame();
        ASSERT_NE(frame, nullptr);
        Scenes::SceneManager& scenes = *Scenes::SceneManager::GetInstance();
        scenes.ReplaceScene(nullptr, scenes.RegisterScene(std::make_unique<Scenes::Scene>()));

        frame->PostClose();
        Platform::PumpEvents(0);
        scenes.Update();  // asked at the end of the next update, after its input
        ASSERT_NE(scenes.GetDialog(), nullptr) << "the close asks first";
        EXPECT_EQ(scenes.GetDialog()->m_identifier, "GameEnd");
        EXPECT_NE(CTesselApp::GetMainFrame(), nullptr);

        scenes.GetDialog()->m_result = Scenes::Scene::kDialogNo;
        scenes.Update();
        Platform::PumpEvents(0);
        EXPECT_NE(CTesselApp::GetMainFrame(), nullptr) << "no keeps the window";

        frame->PostClose();
        Platform::PumpEvents(0);
        scenes.Update();
        scenes.GetDialog()->m_result = Scenes::Scene::kDialogYes;
        scenes.Update();
        Platform::PumpEvents(0);
        EXPECT_EQ(CTesselApp::GetMainFrame(), nullptr) << "yes closes it";
        EXPECT_EQ(Scenes::SceneManager::GetInstance(), nullptr) << "the engine stopped";
        app.ExitInstance();
    }
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace ScenesTest
