#include "platform/XServerFixture.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

// After gtest: the X11 headers define Status, None, Bool and True as macros.
#include <X11/Xlib.h>

extern char** environ;

namespace XTest {

pid_t Spawn(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : 0;
}

pid_t SpawnShell(const std::string& line) { return Spawn({"sh", "-c", line}); }

int Wait(pid_t pid) {
    int status = 0;
    if (pid == 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    Wait(pid);
}

void XServerTest::SetUp() {
    ASSERT_FALSE(m_server.Display().empty()) << "Xvfb did not start";
    ::Display* display = XOpenDisplay(m_server.Display().c_str());
    ASSERT_NE(display, nullptr) << "the display " << m_server.Display() << " cannot be reached";
    XCloseDisplay(display);
    setenv("DISPLAY", m_server.Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(Wait(SpawnShell("xdotool version >/dev/null")), 0) << "xdotool cannot be run";
}

void XServerTest::TearDown() {
    Stop(m_windowManager);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("DISPLAY");
}

void XServerTest::StartWindowManager() {
    // It runs its start-up command once it has taken the windows over and waits for their
    // requests. Its name on the root window comes earlier: a window shown between the two was
    // never mapped, and SDL waited for it for ever.
    char folder[] = "/tmp/tessel-wm-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string ready = std::string(folder) + "/ready";
    // Quiet: it tells of every setting its user has not made.
    m_windowManager =
        SpawnShell("exec openbox --sm-disable --startup 'touch " + ready + "' 2>/dev/null");
    ASSERT_NE(m_windowManager, 0) << "openbox cannot be run";
    int status = 0;
    bool managing = false;
    while (!managing && waitpid(m_windowManager, &status, WNOHANG) == 0) {
        managing = access(ready.c_str(), F_OK) == 0;
        if (!managing) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    unlink(ready.c_str());
    rmdir(folder);
    if (!managing) m_windowManager = 0;  // it has ended
    ASSERT_TRUE(managing) << "openbox ended before it managed the windows";
}

pid_t XServerTest::PressIn(const std::string& title, const std::string& key) {
    return SpawnShell("xdotool search --sync --onlyvisible --name '" + title +
                      "' windowfocus && xdotool key " + key);
}

pid_t XServerTest::ClickIn(const std::string& title, int x, int y) {
    const std::string name = " --onlyvisible --name '" + title + "'";
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return SpawnShell("xdotool search --sync" + name + " >/dev/null; while xdotool search" + name +
                      " mousemove --window %1 " + at + "; do xdotool click 1; sleep 0.2; done");
}

}  // namespace XTest
