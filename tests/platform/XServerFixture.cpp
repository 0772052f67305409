#include "platform/XServerFixture.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

// After gtest: the X11 headers define Status, None, Bool and True as macros.
#include <X11/Xatom.h>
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

XServer::XServer() {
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
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The number comes with a newline, in as many writes as the server makes; a server whose
    // pipe is closed before it has written all of it ends ("Cannot write display number").
    std::string number;
    char next = 0;
    while (m_pid > 0 && read(ready[0], &next, 1) == 1 && next != '\n') number += next;
    close(ready[0]);
    if (next == '\n' && !number.empty()) m_display = ":" + number;
}

XServer::~XServer() { Stop(m_pid); }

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
    // Quiet: it tells of every setting its user has not made.
    m_windowManager = SpawnShell("exec openbox --sm-disable 2>/dev/null");
    ASSERT_NE(m_windowManager, 0) << "openbox cannot be run";
    ::Display* display = XOpenDisplay(m_server.Display().c_str());
    ASSERT_NE(display, nullptr);
    // A window manager names itself on the root window once it has taken the windows over.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    bool managing = false;
    int status = 0;
    while (!managing && waitpid(m_windowManager, &status, WNOHANG) == 0) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                               &type, &format, &count, &left, &value) == Success) {
            managing = count == 1;
            XFree(value);
        }
        if (!managing) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XCloseDisplay(display);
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
