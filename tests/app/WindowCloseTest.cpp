// The window's close as the player's alt+F4 brings it, on the built sample game: the close
// goes through the window's event queue and the frame loop, as the game runs them, while the
// save screen asks whether to overwrite a slot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/TesselApp.h"
#include "io/DataBaseManager.h"
#include "io/IoTestFiles.h"
#include "io/SaveManager.h"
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
#include "scenes/game/QuenvaleScenarioScene.h"
#include "scenes/game/TestScene.h"
#include "sqlite/Connection.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "variable/Preference.h"

namespace {

// Where the sample's dialog has its answers.
constexpr Input::Point kYes{392, 340};
constexpr Input::Point kNo{632, 340};
// A notice has one button, between the two.
constexpr Input::Point kNotice{512, 340};
constexpr const char* kOldDate = "202001020304";

class WindowCloseTest : public testing::Test {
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
        // Straight into play: the start-up chain is not registered, the play is put in place.
        (void)Scenes::SceneRegistry::TakeRecords();
        Register<Scenes::TestScene>();
        Register<Scenes::QuenvaleScenarioScene>();
        Register<Scenes::SaveLoadScene>();
        ASSERT_TRUE(m_app.CreateMainFrame());
        ScenarioTest::EngineCommands::Initialize(*Scenario::CommandManager::GetInstance());
        Platform::InjectFocus(Window(), true);
        Variable::Preference::GetInstance()->messagespeed = 0;
        Manager().ReplaceScene(nullptr, Manager().CreateScene(Scenes::TestScene::kClassName));
        AwaitPage();
    }
    void TearDown() override {
        m_app.ExitInstance();
        Platform::SetMessageBoxHandler({});
        unsetenv("XDG_DATA_HOME");
        EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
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
    static std::string SaveDate(int id) {
        const auto query = IO::DataBaseManager::GetInstance()->m_saveData.Prepare(
            "SELECT savedate FROM playdata WHERE id = ?");
        std::string date;
        if (query && query->BindInt(1, id) && query->Step()) query->ColumnText(0, date);
        return date;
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

// A yes to overwriting a slot and the window's close: the save is written before the quit
// question, whether the close came in the same pass of the loop as the click (one long frame
// held both), or while the yes button still grows. A save that fails is told, and the quit
// asked only once the player has read it, also when the close came during the save's wait on
// the locked database: the loop reads the close only after that frame.
TEST_F(WindowCloseTest, AConfirmedOverwriteIsWrittenOrToldBeforeTheQuitQuestion) {
    enum class CloseAt { WithTheClick, WhileTheYesGrows, DuringTheFailedSave };
    const struct {
        const char* what;
        CloseAt closeAt;
    } cases[] = {
        {"the click and the close in one pass", CloseAt::WithTheClick},
        {"the close while the yes button grows", CloseAt::WhileTheYesGrows},
        {"the close during a save that waits on a locked database", CloseAt::DuringTheFailedSave},
    };
    ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Alive()) << "the window closed";
        const bool locked = c.closeAt == CloseAt::DuringTheFailedSave;
        ExecSave(std::string("UPDATE playdata SET savedate = '") + kOldDate + "' WHERE id = 0");
        ASSERT_NE(Play(), nullptr);
        Play()->m_pendingButton = "tbD_SAVE";
        Scenes::SaveLoadScene* save = Await<Scenes::SaveLoadScene>();
        ASSERT_NE(save, nullptr);
        const Scenes::PlayDataParts& slot = *save->m_slots[0];
        Click({static_cast<int>(slot.m_x) + 300, static_cast<int>(slot.m_y) + 40});
        ASSERT_EQ(DialogId(), "000");

        SQLite::Connection other;  // another program holds the save database
        if (locked) {
            ASSERT_TRUE(
                other.Open(*Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath())));
            ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE;"));
        }
        QueueClick(kYes);
        if (c.closeAt == CloseAt::WithTheClick) Frame().PostClose();
        Pass();
        if (c.closeAt == CloseAt::WhileTheYesGrows) {
            Passes(3);
            ASSERT_EQ(DialogId(), "000") << "not answered yet";
            Frame().PostClose();
        }
        if (locked) {
            ASSERT_EQ(AwaitDialogOtherThan("000"), "SaveBusy");
            Frame().PostClose();
        }
        Passes(3);
        ASSERT_TRUE(Alive());

        if (locked) {
            EXPECT_EQ(DialogId(), "SaveBusy") << "told before the quit question";
            QueueClick(kNotice);
            EXPECT_EQ(AwaitDialogOtherThan("SaveBusy"), "GameEnd") << "asked once read";
            other.Close();
            EXPECT_EQ(SaveDate(0), kOldDate);
        } else {
            EXPECT_EQ(DialogId(), "GameEnd");
            EXPECT_NE(SaveDate(0), kOldDate);
        }
        QueueClick(kNo);
        EXPECT_EQ(AwaitDialogOtherThan("GameEnd"), "");
        ASSERT_TRUE(Alive());
        if (locked) Click({20, 20}, 1);  // the save screen stayed: back to the play
        ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
    }
}

}  // namespace
