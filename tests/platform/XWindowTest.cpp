// Windows and message boxes on a real X server (Xvfb, started by the test), answered by another
// program as a player's keys reach them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "platform/HangUpByDefault.h"
#include "platform/XServerFixture.h"
#include "platform/glyph.h"
#include "platform/message_box_panel.h"
#include "platform/system.h"
#include "platform/window.h"

// After our headers: the X11 headers define Status, None, Bool and True as macros.
#include <X11/Xlib.h>
#include <dlfcn.h>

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

class XWindowTest : public XTest::XServerTest {
protected:
    void SetUp() override {
        XServerTest::SetUp();
        g_sentToWindows.clear();
    }

    // A shown game window of `width` x `height`, as the frame loop has it by then.
    static std::unique_ptr<Platform::Window> ShownGameWindow(int width, int height) {
        auto game = Platform::Window::Create("tessel game window", width, height,
                                             Platform::Window::Kind::Plain);
        if (!game) return nullptr;
        game->Show();
        Platform::PumpEvents(0);
        return game;
    }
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
    XTest::Wait(player);

    const pid_t again = PressIn("tessel game window", "a");
    for (int i = 0; i < 100 && !keyReached; ++i) Platform::PumpEvents(1000);
    EXPECT_EQ(XTest::Wait(again), 0);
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
    ASSERT_EQ(XTest::Wait(XTest::Spawn({"xdotool", "search", "--sync", "--onlyvisible", "--name",
                                        "tessel doomed window", "windowclose"})),
              0);
    testing::internal::CaptureStderr();
    int width = 0, height = 0;
    window->GetClientSize(width, height);
    window.reset();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("X error (the game goes on): BadWindow"), std::string::npos) << told;
}

// The system ends the game while one of its boxes is open (SIGTERM, or the hang-up of the
// terminal it was started from): the box closes as its close box would, nobody having read it,
// and the end then reaches the game window. A box still open long after is answered by Return
// (はい, OK), so that the test ends, and fails.
TEST_F(XWindowTest, TheSystemsEndClosesAnOpenBoxAndThenReachesTheGame) {
    const TestSupport::HangUpByDefault hangUpByDefault;
    const auto game = ShownGameWindow(320, 200);
    ASSERT_NE(game, nullptr);
    bool ended = false;
    game->SetEventHandler([&](const Platform::WindowEvent& event) {
        if (event.kind == Platform::WindowEventKind::Terminate) ended = true;
    });
    for (const int signal : {SIGHUP, SIGTERM}) {
        struct sigaction taken {};
        ASSERT_EQ(sigaction(signal, nullptr, &taken), 0);
        ASSERT_NE(taken.sa_handler, SIG_DFL) << "the signal would end the test";
    }
    const struct {
        const char* what;
        const char* signal;
        bool question;
    } cases[] = {
        {"a hang-up over a notice", "HUP", false},
        {"a hang-up over a question", "HUP", true},
        {"SIGTERM over a notice", "TERM", false},
        {"SIGTERM over a question", "TERM", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ended = false;
        const std::string box = " --onlyvisible --name 'tessel box'";
        // It waits in short sleeps: a long one outlived the shell stopped below, and kept the
        // test's output open for half a minute after the test.
        const pid_t system = XTest::SpawnShell(
            "xdotool search --sync" + box + " >/dev/null && kill -" + c.signal + " " +
            std::to_string(getpid()) + " && for i in $(seq 300); do sleep 0.1; done && " +
            "xdotool search" + box + " windowfocus && xdotool key Return");
        const bool answered = c.question
                                  ? Platform::AskYesNo("tessel box", "A question",
                                                       Platform::MessageBoxIcon::Information)
                                  : Platform::ShowMessageBox("tessel box", "A notice",
                                                             Platform::MessageBoxIcon::Information);
        XTest::Stop(system);
        EXPECT_FALSE(answered) << "closed by the end, not by the player";
        Platform::PumpEvents(0);
        EXPECT_TRUE(ended);
    }
}

// A start-up box, the only window shown (the game window is made but hidden), closed by its
// window's close (alt+F4, or the title bar's close button): that is its close answer and
// nothing more. The game then shows its window and gets no end, and a close of the game window
// comes to the game as the close the player asked for.
TEST_F(XWindowTest, ABoxClosedByItsWindowsCloseGivesItsCloseAnswerAndNothingMore) {
    StartWindowManager();
    auto game =
        Platform::Window::Create("tessel game window", 640, 480, Platform::Window::Kind::Plain);
    ASSERT_NE(game, nullptr);
    std::vector<Platform::WindowEventKind> reached;
    game->SetEventHandler([&](const Platform::WindowEvent& event) {
        if (event.kind == Platform::WindowEventKind::Close ||
            event.kind == Platform::WindowEventKind::Terminate)
            reached.push_back(event.kind);
    });
    // The close button sits at the right of the title bar, above the window's own area.
    const std::string byCloseButton = R"sh(
        at() { xwininfo -id "$1" | sed -n "s/.*$2: *//p"; }
        top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //' | cut -d, -f3)
        xdotool mousemove $(($(at "$1" 'Absolute upper-left X') + $(at "$1" Width) - 10)) \
            $(($(at "$1" 'Absolute upper-left Y') - top / 2)) click 1)sh";
    const struct {
        const char* what;
        std::string close;
        bool question;
    } cases[] = {
        {"a notice closed by alt+F4", "xdotool windowfocus --sync \"$1\"; xdotool key alt+F4",
         false},
        {"a question closed by alt+F4", "xdotool windowfocus --sync \"$1\"; xdotool key alt+F4",
         true},
        {"a notice closed by its close button", byCloseButton, false},
        {"a question closed by its close button", byCloseButton, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reached.clear();
        const pid_t player = XTest::SpawnShell("close() {\n" + c.close + "\n}\n" + R"sh(
            test=$PPID
            b=$(timeout 60 xdotool search --sync --onlyvisible --name 'tessel box' | head -n 1)
            [ -n "$b" ] || exit 16
            close "$b"
            # A box the close missed is closed by the system's end, and the test fails.
            for i in $(seq 100); do
                xdotool search --onlyvisible --name 'tessel box' >/dev/null || exit 0
                sleep 0.1
            done
            kill -TERM "$test"
            exit 1)sh");
        const bool answer = c.question
                                ? Platform::AskYesNo("tessel box", "A question",
                                                     Platform::MessageBoxIcon::Information)
                                : Platform::ShowMessageBox("tessel box", "A notice",
                                                           Platform::MessageBoxIcon::Information);
        EXPECT_EQ(XTest::Wait(player), 0);
        // A notice closed by the player was read; a question's close answer is いいえ.
        EXPECT_EQ(answer, !c.question);
        for (int i = 0; i < 5; ++i) Platform::PumpEvents(50);
        EXPECT_TRUE(reached.empty()) << "the game got an end or a close nobody asked it for";
    }
    game->Show();
    const pid_t player = PressIn("tessel game window", "alt+F4");
    for (int i = 0; i < 100 && reached.empty(); ++i) Platform::PumpEvents(100);
    EXPECT_EQ(XTest::Wait(player), 0);
    EXPECT_EQ(reached, std::vector{Platform::WindowEventKind::Close});
}

// A question over the shown game window stays above it, as its dialog: a click on the game
// window beside it leaves the box the keyboard, or gives it back, and Return answers it. Another
// program plays the player, and says by its status what it found: 1 the box not the game
// window's own, 2 the box under the game window after the click, 4 the keyboard not in the box
// after the click, 8 the box not answered by Return, 16 no box shown. Every wait of it is
// bounded: a box it cannot answer is closed by the system's end, and the test fails.
TEST_F(XWindowTest, ABoxStaysAboveTheGameWindowAndTakesTheKeyboardBackFromIt) {
    StartWindowManager();
    const auto game = ShownGameWindow(640, 480);
    ASSERT_NE(game, nullptr);
    const pid_t player = XTest::SpawnShell(R"sh(
        test=$PPID
        b=$(timeout 60 xdotool search --sync --onlyvisible --name 'tessel box' | head -n 1)
        g=$(xdotool search --onlyvisible --name 'tessel game window' | head -n 1)
        [ -n "$b" ] && [ -n "$g" ] || exit 16
        hex() { printf '0x%x' "$1"; }
        status=0
        xprop -id "$b" WM_TRANSIENT_FOR | grep -q "# $(hex "$g")\$" || status=1
        # The window manager sets the active window again for the click: the box's, at once or
        # after the game window's. It is back once the box has held it for a second.
        active=$(mktemp)
        stdbuf -oL xprop -root -spy _NET_ACTIVE_WINDOW > "$active" &
        spy=$!
        for i in $(seq 100); do [ -s "$active" ] && break; sleep 0.1; done
        before=$(wc -l < "$active")
        xdotool mousemove --window "$g" 20 20 click 1
        back=no
        for i in $(seq 60); do
            seen=$(wc -l < "$active")
            if [ "$seen" -gt "$before" ] && tail -n 1 "$active" | grep -q "# $(hex "$b")\$"; then
                sleep 1
                [ "$(wc -l < "$active")" = "$seen" ] && { back=yes; break; }
            else
                sleep 0.5
            fi
        done
        kill "$spy"; rm -f "$active"
        [ $back = yes ] || status=$((status | 4))
        order=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
        below=0; n=0
        for w in $order; do n=$((n + 1)); [ $((w)) = "$g" ] && below=$n; [ $((w)) = "$b" ] && above=$n; done
        [ "${above:-0}" -gt "$below" ] || status=$((status | 2))
        [ $back = yes ] || xdotool windowfocus "$b"
        gone() {
            for i in $(seq 50); do
                xdotool search --onlyvisible --name 'tessel box' >/dev/null || return 0
                sleep 0.1
            done
            return 1
        }
        xdotool key Return
        gone && exit $status
        status=$((status | 8))
        for try in 1 2 3; do xdotool windowfocus "$b"; xdotool key Return; gone && exit $status; done
        kill -TERM "$test"
        exit $status
    )sh");
    const bool yes =
        Platform::AskYesNo("tessel box", "A question", Platform::MessageBoxIcon::Information);
    EXPECT_EQ(XTest::Wait(player), 0);
    EXPECT_TRUE(yes);
}

}  // namespace
