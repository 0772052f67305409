// A real X server for the tests (Xvfb, started by the test), optionally with a window manager,
// and the programs that give its windows a player's input (xdotool). What the tests need of them
// is there, or the test fails: a test that skipped would pass in CTest unseen.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/XServer.h"

namespace XTest {

// Starts a program found on the path; 0 when it cannot be.
pid_t Spawn(std::vector<std::string> arguments);
// Runs a shell command line in the background.
pid_t SpawnShell(const std::string& line);
// 0 when the program ran and ended with status 0.
int Wait(pid_t pid);
// Ends a program started in the background, if it still runs, and waits for it.
void Stop(pid_t pid);

// Each test on a fresh server that the SDL windows of the process use, reached and with xdotool
// at hand.
class XServerTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts openbox on the server and returns once it manages windows.
    void StartWindowManager();

    // Another program presses `key` in the window titled `title` as soon as it is shown: the
    // window takes the keyboard, then the key comes as the keyboard's (xdotool chained to a
    // window would send it to the window instead).
    static pid_t PressIn(const std::string& title, const std::string& key);
    // Another program clicks at (x, y) of the window titled `title` once it is shown, and again
    // while it stays (a window the window system moves after showing it is missed at first).
    static pid_t ClickIn(const std::string& title, int x, int y);

    PlatformTest::XServer m_server{"800x600x24"};
    pid_t m_windowManager = 0;
};

}  // namespace XTest
