// The built sample game in a real window, run by the game's own loop with a clock the test
// advances: input and the window's close and end travel the window's event queue, as the
// player's and the system's do. The game starts straight into play (the start-up chain is not
// registered); the save folder is a temporary one.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/TesselApp.h"
#include "io/DataBaseManager.h"
#include "io/IoTestFiles.h"
#include "objects/Dialog.h"
#include "objects/TextBox.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/window.h"
#include "scenario/CommandManager.h"
#include "scenes/EngineRegistrations.h"
#include "scenes/SaveLoadScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/ConfigScene.h"
#include "scenes/game/QuenvaleScenarioScene.h"
#include "scenes/game/TestScene.h"
#include "sqlite/Connection.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "variable/Preference.h"

namespace AppTest {

// Where the sample's dialog has its answers.
constexpr Input::Point kYes{392, 340};
constexpr Input::Point kNo{632, 340};
// A notice has one button, between the two.
constexpr Input::Point kNotice{512, 340};

class GameWindowFixture : public testing::Test {
protected:
    template <typename SceneClass>
    static void Register() {
        Scenes::RegisterSceneClass(SceneClass::kClassName,
                                   [] { return std::make_unique<SceneClass>(); });
    }

    void SetUp() override {
        setenv("XDG_DATA_HOME", (m_data.Path() / "share").c_str(), 1);
        Platform::SetMessageBoxHandler(
            [this](const std::string&, const std::string& text, Platform::MessageBoxIcon) {
                m_boxes.push_back(text);
            });
        StartGame();
    }
    void TearDown() override {
        m_app.ExitInstance();
        Platform::SetMessageBoxHandler({});
        unsetenv("XDG_DATA_HOME");
        EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
    }

    // Starts the game (again, once it has ended) on the first page of the test play.
    void StartGame() {
        (void)Scenes::SceneRegistry::TakeRecords();
        Register<Scenes::TestScene>();
        Register<Scenes::QuenvaleScenarioScene>();
        Register<Scenes::SaveLoadScene>();
        Register<Scenes::ConfigScene>();
        ASSERT_TRUE(m_app.CreateMainFrame());
        ScenarioTest::EngineCommands::Initialize(*Scenario::CommandManager::GetInstance());
        Platform::InjectFocus(Window(), true);
        Variable::Preference::GetInstance()->messagespeed = 0;
        Manager().ReplaceScene(nullptr, Manager().CreateScene(Scenes::TestScene::kClassName));
        AwaitPage();
    }

    static CMainFrame& Frame() { return *CTesselApp::GetMainFrame(); }
    static Platform::Window& Window() { return *Frame().GetWindow(); }
    static Scenes::SceneManager& Manager() { return *Scenes::SceneManager::GetInstance(); }
    static bool Alive() { return CTesselApp::GetMainFrame() != nullptr; }
    static std::string DialogId() {
        const Objects::Dialog* dialog = Alive() ? Manager().GetDialog() : nullptr;
        return dialog ? dialog->m_identifier : std::string();
    }
    static Scenes::QuenvaleScenarioScene* Play() {
        return Alive() ? dynamic_cast<Scenes::QuenvaleScenarioScene*>(Manager().GetCurrentScene())
                       : nullptr;
    }

    // One pass of the game's loop: the window's queued events, then the frame that is due.
    void Pass() {
        m_clock.Advance(17);
        Platform::PumpEvents(0);
        m_app.OnIdle();
    }
    void Passes(int count) {
        for (int i = 0; i < count; ++i) Pass();
    }
    // Queues a click of the left button, pressed and let go, as the window receives it.
    void QueueClick(const Input::Point& at, int button = 0) {
        Platform::InjectPointer(Window(), at.x, at.y);
        Platform::InjectButton(Window(), button, true);
        Platform::InjectButton(Window(), button, false);
    }
    void Click(const Input::Point& at, int button = 0) {
        QueueClick(at, button);
        Passes(2);
    }
    // Passes until the open dialog is another than `id`; the id of the one then open.
    std::string AwaitDialogOtherThan(const std::string& id) {
        for (int i = 0; i < 120 && Alive() && DialogId() == id; ++i) Pass();
        return DialogId();
    }
    void AwaitPage() {
        const auto shown = [] {
            const Objects::TextBox* box = Play() ? Play()->GetCurrentTextBox() : nullptr;
            return box && box->m_state == Objects::TextBox::kShown && box->m_message.IsAllShown();
        };
        for (int i = 0; i < 600 && !shown(); ++i) Pass();
        ASSERT_TRUE(shown());
        Passes(30);
    }
    template <typename T>
    T* Await() {
        for (int i = 0; i < 120 && Alive(); ++i) {
            if (auto* screen = dynamic_cast<T*>(Manager().GetCurrentScene())) {
                Passes(20);  // past the change's fade
                return screen;
            }
            Pass();
        }
        ADD_FAILURE() << "no screen came";
        return nullptr;
    }
    static void ExecSave(const std::string& sql) {
        TestSupport::Exec(IO::DataBaseManager::GetInstance()->m_saveData, sql);
    }
    static std::string SaveDataFile() {
        return *Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath());
    }

    // Gives back, after the game has gone, the scene classes, commands and effects it took.
    ScenesTest::EngineRegistrations m_registrations;
    // Made before the game, which reads them as it starts.
    Platform::ManualClock m_clock;
    Platform::ManualExecutablePath m_executable{TESSEL_BUILD_DIR "/game/bin/quenvale"};
    TestSupport::ShortBusyTimeout m_shortBusyTimeout;
    IoTest::TempFolder m_data;
    std::vector<std::string> m_boxes;
    CTesselApp m_app;
};

}  // namespace AppTest
