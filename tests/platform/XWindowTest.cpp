// Windows and message boxes on a real X server (Xvfb, started by the test), answered by another
// program as a player's keys reach them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/glyph.h"
#include "platform/message_box_panel.h"
#include "platform/system.h"
#include "platform/window.h"

// After our headers: the X11 headers define Status, None, Bool and True as macros.
#include <X11/Xlib.h>
#include <dlfcn.h>

extern char** environ;

namespace {

// Destinations of the messages the process sent to a window of its own through the X library,
// rather than to the root window (where window-manager requests go).
std::vector<unsigned long> g_sentToWindows;

}  // namespace

// Stands between SDL and the X library, which the executable links: every message sent is seen
// before it goes on.
extern "C" Status XSendEvent(Display* display, ::Window window, Bool propagate, long mask,
                             XEvent* event) {
    using Send = Status (*)(Display*, ::Window, Bool, long, XEvent*);
    static const auto send = reinterpret_cast<Send>(dlsym(RTLD_NEXT, "XSendEvent"));
    if (window != DefaultRootWindow(display)) g_sentToWindows.push_back(window);
    return send(display, window, propagate, mask, event);
}

namespace {

// The face and size of a message box's letters.
constexpr const char* kBoxFace = "IPAGothic";
constexpr int kBoxPoints = 12;

// Starts a program found on the path; 0 when it cannot be.
pid_t Spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

// Runs a shell command line in the background.
pid_t SpawnShell(const std::string& line) { return Spawn({"sh", "-c", line}); }

// 0 when the program ran and ended with status 0.
int Wait(pid_t pid) {
    int status = 0;
    if (pid == 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Xvfb on a display number of its own choosing, named once it accepts clients. It ends with
// the test process, however that ends.
class XServer {
public:
    XServer() {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // It tells on standard error of each display number it finds taken.
            const int nowhere = open("/dev/null", O_WRONLY);
            dup2(nowhere, STDERR_FILENO);
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        char number[16] = {};
        const ssize_t n = m_pid > 0 ? read(ready[0], number, sizeof number - 1) : 0;
        close(ready[0]);
        if (n > 0) m_display = ":" + std::to_string(std::atoi(number));
    }
    ~XServer() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        Wait(m_pid);
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

class XWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (m_server.Display().empty()) GTEST_SKIP() << "no Xvfb to run a display";
        setenv("DISPLAY", m_server.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (Wait(SpawnShell("xdotool version >/dev/null")) != 0)
            GTEST_SKIP() << "no xdotool to click";
        g_sentToWindows.clear();
    }
    void TearDown() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        unsetenv("DISPLAY");
    }

    // Another program presses `key` in the window titled `title` as soon as it is shown: the
    // window takes the keyboard, then the key comes as the keyboard's (xdotool chained to a
    // window would send it to the window instead).
    static pid_t PressIn(const std::string& title, const std::string& key) {
        return SpawnShell("xdotool search --sync --onlyvisible --name '" + title +
                          "' windowfocus && xdotool key " + key);
    }
    // Another program clicks at (x, y) of the window titled `title` once it is shown, and again
    // while it stays (a window the window system moves after showing it is missed at first).
    static pid_t ClickIn(const std::string& title, int x, int y) {
        const std::string name = " --onlyvisible --name '" + title + "'";
        const std::string at = std::to_string(x) + " " + std::to_string(y);
        return SpawnShell("xdotool search --sync" + name + " >/dev/null; while xdotool search" +
                          name + " mousemove --window %1 " + at +
                          "; do xdotool click 1; sleep 0.2; done");
    }

    XServer m_server;
};

// The box's wait, and the game loop's, are woken by the X server itself: nothing is sent to a
// window that its destruction, right after the answer, could overtake on the server. Such a
// message then failed there, and the failure ended the process at the connection's next use.
TEST_F(XWindowTest, WaitsSendNothingToAWindowThatMayBeGoneBeforeItArrives) {
    const auto game =
        Platform::Window::Create("tessel game window", 320, 200, Platform::Window::Kind::Plain);
    ASSERT_NE(game, nullptr);
    bool keyReached = false;
    game->SetEventHandler([&](const Platform::WindowEvent& event) {
        if (event.kind == Platform::WindowEventKind::KeyDown) keyReached = true;
    });
    game->Show();
    Platform::PumpEvents(0);

    // The player clicks OK, where the box shows it.
    const auto font =
        Platform::GlyphFont::Open(kBoxFace, Platform::GlyphFont::PointsToPixels(kBoxPoints));
    ASSERT_NE(font, nullptr);
    const Platform::BoxRect ok =
        Platform::MessageBoxPanel::Notice(*font, "A notice", Platform::MessageBoxIcon::Information)
            .GetButtons()
            .front();
    const pid_t player = ClickIn("tessel box", ok.x + ok.width / 2, ok.y + ok.height / 2);
    Platform::ShowMessageBox("tessel box", "A notice", Platform::MessageBoxIcon::Information);
    Wait(player);

    const pid_t again = PressIn("tessel game window", "a");
    for (int i = 0; i < 100 && !keyReached; ++i) Platform::PumpEvents(1000);
    EXPECT_EQ(Wait(again), 0);
    EXPECT_TRUE(keyReached);
    EXPECT_TRUE(g_sentToWindows.empty()) << g_sentToWindows.size() << " messages, the first to 0x"
                                         << std::hex << g_sentToWindows.front();
}

// A window destroyed by another program (a window manager's fault, a tool), then asked about:
// the X error is told on standard error and the game goes on.
TEST_F(XWindowTest, AnXErrorIsToldAndTheProcessGoesOn) {
    auto window =
        Platform::Window::Create("tessel doomed window", 320, 200, Platform::Window::Kind::Plain);
    ASSERT_NE(window, nullptr);
    window->Show();
    Platform::PumpEvents(0);
    ASSERT_EQ(Wait(Spawn({"xdotool", "search", "--sync", "--onlyvisible", "--name",
                          "tessel doomed window", "windowclose"})),
              0);
    testing::internal::CaptureStderr();
    int width = 0, height = 0;
    window->GetClientSize(width, height);
    window.reset();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("X error (the game goes on): BadWindow"), std::string::npos) << told;
}

}  // namespace
