// The window's close as the player's alt+F4 brings it, and the end the system asks for
// (SIGTERM, SIGINT, SIGHUP, a log-out), on the built sample game: both go through the window's
// event queue and the frame loop, as the game runs them, while the save screen asks whether to
// overwrite a slot.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/GameWindowFixture.h"
#include "io/SaveManager.h"
#include "platform/HangUpByDefault.h"
#include "platform/XServer.h"
#include "setting/SettingManager.h"

extern char** environ;

namespace AppTest {
namespace {

constexpr const char* kOldDate = "202001020304";

class WindowCloseTest : public GameWindowFixture {
protected:
    // Slot 0's date as the save database holds it, read on a connection of its own: also
    // once the game has ended.
    std::string SaveDate() const {
        SQLite::Connection save;
        if (!save.Open(m_saveFile)) return "no save database";
        const auto query = save.Prepare("SELECT savedate FROM playdata WHERE id = 0");
        std::string date;
        if (query && query->Step()) query->ColumnText(0, date);
        return date;
    }
    // The save screen over the play, asking whether to overwrite slot 0, which holds a save
    // of kOldDate.
    void AskToOverwrite() {
        m_saveFile = SaveDataFile();
        if (SaveDate().empty()) {
            ASSERT_TRUE(IO::SaveManager::GetInstance()->Save(0, *Play()));
        }
        ExecSave(std::string("UPDATE playdata SET savedate = '") + kOldDate + "' WHERE id = 0");
        ASSERT_NE(Play(), nullptr);
        Play()->m_pendingButton = "tbD_SAVE";
        Scenes::SaveLoadScene* save = Await<Scenes::SaveLoadScene>();
        ASSERT_NE(save, nullptr);
        const Scenes::PlayDataParts& slot = *save->m_slots[0];
        Click({static_cast<int>(slot.m_x) + 300, static_cast<int>(slot.m_y) + 40});
        ASSERT_EQ(DialogId(), "000");
    }

    // Made before SetUp starts the game, given back after TearDown has ended it.
    TestSupport::HangUpByDefault m_hangUpByDefault;
    std::string m_saveFile;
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Alive()) << "the window closed";
        const bool locked = c.closeAt == CloseAt::DuringTheFailedSave;
        AskToOverwrite();

        SQLite::Connection other;  // another program holds the save database
        if (locked) {
            ASSERT_TRUE(other.Open(m_saveFile));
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
            EXPECT_EQ(SaveDate(), kOldDate);
        } else {
            EXPECT_EQ(DialogId(), "GameEnd");
            EXPECT_NE(SaveDate(), kOldDate);
        }
        QueueClick(kNo);
        EXPECT_EQ(AwaitDialogOtherThan("GameEnd"), "");
        ASSERT_TRUE(Alive());
        if (locked) Click({20, 20}, 1);  // the save screen stayed: back to the play
        ASSERT_NE(Await<Scenes::QuenvaleScenarioScene>(), nullptr);
    }
}

// The system ends the game (SIGTERM, SIGINT, the hang-up of the terminal it was started from)
// right after a yes to overwriting a slot: nobody is asked anything, but the answer given is
// handed on, also when the click and the end are read in the same pass of the loop. The save is
// written; or, with the save database held elsewhere, its failure and that of the end's stores
// are told in the log and on standard error, never in a box that nobody may be there to close,
// and the whole end waits for the lock once, also when the end came while the save waited (the
// loop reads it in the pass after that frame, with the notice of the failed save open).
TEST_F(WindowCloseTest, TheSystemsEndHandsOnAYesAlreadyGiven) {
    enum class EndAt { WithTheClick, WhileTheYesGrows, AfterTheFailedSave };
    const struct {
        const char* what;
        EndAt endAt;
        bool hangUp;  // a real SIGHUP, else the quit event SDL makes of SIGTERM and SIGINT
        bool locked;
        std::string told;  // on standard error
    } cases[] = {
        {"the click and the end in one pass", EndAt::WithTheClick, false, false, ""},
        {"the end while the yes button grows", EndAt::WhileTheYesGrows, false, false, ""},
        {"a hang-up while the yes button grows", EndAt::WhileTheYesGrows, true, false, ""},
        {"the end while the yes button grows, the save database held elsewhere",
         EndAt::WhileTheYesGrows, false, true, "SaveBusy-text|QuitSaveFailed-text"},
        {"the end during the save's wait on the save database held elsewhere",
         EndAt::AfterTheFailedSave, false, true, "SaveBusy-text|QuitSaveFailed-text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!Alive()) StartGame();
        auto& messages = Setting::SettingManager::GetInstance()->m_dialogueSetting.messages;
        messages.saveBusy = "SaveBusy-text";
        messages.quitSaveFailed = "QuitSaveFailed-text";
        AskToOverwrite();
        SQLite::Connection other;
        if (c.locked) {
            ASSERT_TRUE(other.Open(m_saveFile));
            ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE;"));
        }
        TestSupport::CountedLockWaits waits;
        QueueClick(kYes);
        if (c.endAt == EndAt::WhileTheYesGrows) {
            Passes(2);
            ASSERT_EQ(DialogId(), "000") << "the yes button still grows";
        }
        if (c.endAt == EndAt::AfterTheFailedSave) {
            ASSERT_EQ(AwaitDialogOtherThan("000"), "SaveBusy");
        }
        if (c.hangUp) {
            struct sigaction current {};
            ASSERT_EQ(sigaction(SIGHUP, nullptr, &current), 0);
            ASSERT_NE(current.sa_handler, SIG_DFL) << "a hang-up would kill the game";
            ASSERT_EQ(std::raise(SIGHUP), 0);
        } else {
            Platform::InjectTerminate();
        }
        testing::internal::CaptureStderr();
        Pass();
        std::string told = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(Alive()) << "the game ended at once";
        EXPECT_EQ(waits.Take(), c.locked ? TestSupport::ShortBusyTimeout::kMilliseconds : 0);
        other.Close();
        EXPECT_EQ(SaveDate() != kOldDate, !c.locked) << "the new save is kept";
        std::string lines;
        for (const char* text : {"SaveBusy-text", "QuitSaveFailed-text"})
            if (told.find(text) != std::string::npos)
                lines += (lines.empty() ? "" : "|") + std::string(text);
        EXPECT_EQ(lines, c.told) << told;
    }
}

// An environment variable set while alive, then given back as it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* former = std::getenv(name)) m_former = former;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (m_former)
            setenv(m_name, m_former->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_former;
};

// The game on a real X server (Xvfb), its input given by another program (xdotool) as a
// player's mouse gives it, through the server.
class WindowCloseOnXTest : public WindowCloseTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_server.Display().empty()) << "no Xvfb to run a display";
        m_display.emplace("DISPLAY", m_server.Display());
        m_driver.emplace("SDL_VIDEODRIVER", "x11");
        WindowCloseTest::SetUp();
    }
    void TearDown() override {
        WindowCloseTest::TearDown();
        m_driver.reset();
        m_display.reset();
    }
    // Runs xdotool on the server; whether it did all it was asked. What it prints is dropped.
    static bool XDoTool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "xdotool");
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const bool spawned =
            posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&quiet);
        int status = 0;
        while (spawned && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Made before SetUp, so that the game's window opens on it.
    PlatformTest::XServer m_server{"1280x800x24"};
    std::optional<ScopedVariable> m_display;
    std::optional<ScopedVariable> m_driver;
};

// The player lets go of はい just as the system asks the game to end: the X server has the
// release, which the game has not read when the end comes. The end reads what the server has
// for it first, and the yes is handed on.
TEST_F(WindowCloseOnXTest, TheEndReadsTheReleaseTheServerAlreadyHas) {
    AskToOverwrite();
    int x = 0, y = 0;
    Window().GetPosition(x, y);
    // The query after each action returns once the server has sent the game what it made of
    // it.
    ASSERT_TRUE(XDoTool({"mousemove", "--sync", std::to_string(x + kYes.x),
                         std::to_string(y + kYes.y), "mousedown", "1", "getmouselocation"}));
    Platform::CollectPendingEvents();  // the press, read for sure
    Passes(2);
    ASSERT_EQ(DialogId(), "000") << "pressed, not answered yet";

    // The release reaches the server after the game's last read, while the end is on its way.
    bool released = false;
    Window().SetEventHandler([&](const Platform::WindowEvent& event) {
        if (event.kind == Platform::WindowEventKind::Terminate)
            released = XDoTool({"mouseup", "1", "getmouselocation"});
        Frame().HandleEvent(event);
    });
    Platform::InjectTerminate();
    Pass();
    EXPECT_TRUE(released);
    ASSERT_FALSE(Alive()) << "the game ended at once";
    EXPECT_NE(SaveDate(), kOldDate) << "the yes given before the end is kept";
}

}  // namespace
}  // namespace AppTest
