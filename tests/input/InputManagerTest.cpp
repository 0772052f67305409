/*
 * Drives InputManager with injected platform events and records what its listeners hear. Recorder
 * writes each callback as one text line and can run onCall from inside a dispatch. The fixture
 * registers one Recorder as both keyboard and mouse listener and gives the window focus. Each
 * Update clears the record before InputManager::Update, so Heard returns only that frame's calls.
 * The tests cover key edges, the order of mouse events in a frame, focus loss, listeners changed
 * mid-dispatch, full-screen pointer mapping, and the capture on F10 in debug mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "drawing/GraphicsFixture.h"
#include "input/InputManager.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/window.h"
#include "variable/Preference.h"

namespace {

// Writes every call as one line ("down 30", "left down 10,20", "wheel 120").
class Recorder : public Input::IMouseListener, public Input::IKeyboardListener {
public:
    void OnKeyDown(int key) override { Note("down " + std::to_string(key)); }
    void OnKeyUp(int key) override { Note("up " + std::to_string(key)); }
    void OnLeftButtonDown(const Input::Point& p) override { Note("left down " + At(p)); }
    void OnLeftButtonUp(const Input::Point& p) override { Note("left up " + At(p)); }
    void OnRightButtonDown(const Input::Point& p) override { Note("right down " + At(p)); }
    void OnRightButtonUp(const Input::Point& p) override { Note("right up " + At(p)); }
    void OnWheel(int delta) override { Note("wheel " + std::to_string(delta)); }
    void OnMouseMove(const Input::Point& p) override { Note("move " + At(p)); }

    std::vector<std::string> calls;
    std::function<void()> onCall;

private:
    static std::string At(const Input::Point& p) {
        return std::to_string(p.x) + "," + std::to_string(p.y);
    }
    // The call is stored before onCall runs, so a listener change made by onCall happens in the
    // middle of a dispatch.
    void Note(std::string call) {
        calls.push_back(std::move(call));
        if (onCall) onCall();
    }
};

using Calls = std::vector<std::string>;

class InputManagerTest : public DrawingTest::GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        // With debugWindow 0, F10 saves no capture until a test turns it on.
        m_settings.m_systemSetting.debugWindow = 0;
        ASSERT_TRUE(m_input.Initialize(m_window.get()));
        m_input.AddKeyboardListener(&m_recorder);
        m_input.AddMouseListener(&m_recorder);
        // Without focus nothing is sent, as the focus test shows.
        Platform::InjectFocus(*m_window, true);
    }
    void TearDown() override {
        Platform::PumpEvents(0);
        GraphicsFixture::TearDown();
    }
    void Update() {
        // Clearing first keeps Heard to the calls of this one update.
        m_recorder.calls.clear();
        m_input.Update();
    }
    std::vector<std::string> Heard() const { return m_recorder.calls; }
    // Full screen on a desktop of that size, the window given `window` (the desktop under a
    // window manager, its old size without one).
    void FullScreen(Platform::DisplaySize desktop, Platform::DisplaySize window) {
        Platform::ManualDesktopSize desktopSize(desktop);
        Platform::ManualServerClientSize windowSize(window.width, window.height);
        m_preference.fullscreen = 1;
        // ResetDevice runs while both size overrides above are still in scope.
        ASSERT_EQ(m_graphics->ResetDevice(), 1);
    }

    Variable::Preference m_preference;
    Input::InputManager m_input;
    Recorder m_recorder;
};

TEST_F(InputManagerTest, KeyChangesReachEveryListenerOnce) {
    Recorder second;
    m_input.AddKeyboardListener(&second);
    m_input.AddKeyboardListener(&m_recorder);  // twice: still once
    // Key codes are reported as given: 0x1C as 28 and 0xC8 as 200.
    Platform::InjectKey(*m_window, 0x1C, true);
    Update();
    EXPECT_EQ(Heard(), Calls{"down 28"});
    EXPECT_EQ(second.calls, Calls{"down 28"});
    Update();
    EXPECT_EQ(Heard(), Calls{}) << "holding does not repeat";
    Platform::InjectKey(*m_window, 0x1C, false);
    Platform::InjectKey(*m_window, 0xC8, true);
    Update();
    EXPECT_EQ(Heard(), (Calls{"up 28", "down 200"}));
    m_input.RemoveKeyboardListener(&second);
    Platform::InjectKey(*m_window, 0xC8, false);
    Update();
    // The second listener heard "down 28", "up 28" and "down 200", but not the release after it
    // was removed.
    EXPECT_EQ(second.calls.size(), 3u);
}

TEST_F(InputManagerTest, MouseEventsOfAFrameComeInOrderAtThePointer) {
    Platform::InjectPointer(*m_window, 100, 50);
    Platform::InjectButton(*m_window, 0, true);
    Platform::InjectButton(*m_window, 1, true);
    Platform::InjectWheel(*m_window, 1);
    Update();
    EXPECT_EQ(Heard(),
              (Calls{"left down 100,50", "right down 100,50", "move 100,50", "wheel 120"}));
    EXPECT_EQ(m_input.m_wheelDelta, 120);
    Platform::InjectButton(*m_window, 0, false);
    Platform::InjectButton(*m_window, 1, false);
    Platform::InjectWheel(*m_window, -2);
    Update();
    // No move is sent, because the pointer stayed at 100,50. Two notches down give -240.
    EXPECT_EQ(Heard(), (Calls{"left up 100,50", "right up 100,50", "wheel -240"}));

    // Pressed and let go between two frames (a tap): the press and the release in that one
    // frame, as a click held over two sends them, and nothing after. The middle button is
    // never sent.
    Platform::InjectButton(*m_window, 0, true);
    Platform::InjectButton(*m_window, 0, false);
    Platform::InjectButton(*m_window, 1, true);
    Platform::InjectButton(*m_window, 1, false);
    Platform::InjectButton(*m_window, 2, true);
    Update();
    EXPECT_EQ(Heard(), (Calls{"left down 100,50", "left up 100,50", "right down 100,50",
                              "right up 100,50"}));
    // The tap sends nothing more in the following frame.
    Update();
    EXPECT_EQ(Heard(), Calls{});
    // Let go and tapped again within a frame: read as the release of the held press.
    Platform::InjectButton(*m_window, 0, true);
    Update();
    Platform::InjectButton(*m_window, 0, false);
    Platform::InjectButton(*m_window, 0, true);
    Platform::InjectButton(*m_window, 0, false);
    Update();
    EXPECT_EQ(Heard(), Calls{"left up 100,50"});
}

TEST_F(InputManagerTest, NothingIsSentWithoutTheFocusAndReleasesFollowOnReturn) {
    // This key is held when the focus goes.
    Platform::InjectKey(*m_window, 0x39, true);
    Update();
    EXPECT_EQ(Heard(), Calls{"down 57"});

    Platform::InjectFocus(*m_window, false);
    Platform::InjectKey(*m_window, 0x39, false);
    Platform::InjectKey(*m_window, 0x1E, true);
    Platform::InjectButton(*m_window, 0, true);
    Platform::InjectWheel(*m_window, 1);
    Platform::InjectPointer(*m_window, 7, 7);
    Update();
    // While unfocused, keys, buttons, the wheel and the pointer are all held back, and the wheel
    // delta stays 0.
    EXPECT_EQ(Heard(), Calls{});
    EXPECT_EQ(m_input.m_wheelDelta, 0);

    Platform::InjectKey(*m_window, 0x1E, false);
    Platform::InjectButton(*m_window, 0, false);
    Platform::InjectFocus(*m_window, true);
    Update();
    // On return, the key held from before gets its release. The key and button pressed and
    // released while away send nothing, and the pointer's new place comes as a move.
    EXPECT_EQ(Heard(), (Calls{"up 57", "move 7,7"}));
}

TEST_F(InputManagerTest, ListenersAddedDuringADispatchHearTheCurrentEvent) {
    Recorder late, removed;
    m_input.AddMouseListener(&removed);
    // The first listener's click makes a new listener and drops another, as a scene change
    // does with its layer managers; the list's storage moves while it is walked.
    std::vector<std::unique_ptr<Recorder>> crowd;
    m_recorder.onCall = [&] {
        // Only the first call changes the listener lists. Without this, each new Recorder would
        // add more.
        if (!crowd.empty()) return;
        m_input.AddMouseListener(&late);
        // Sixty-four additions force the listener list to grow while it is being walked.
        for (int i = 0; i < 64; ++i) {
            crowd.push_back(std::make_unique<Recorder>());
            m_input.AddMouseListener(crowd.back().get());
        }
        m_input.RemoveMouseListener(&removed);
    };
    Platform::InjectButton(*m_window, 0, true);
    Update();
    // A listener added mid-dispatch hears the event being sent, and so does the last of the crowd.
    EXPECT_EQ(late.calls, Calls{"left down 0,0"});
    EXPECT_EQ(crowd.back()->calls, Calls{"left down 0,0"});
    // A listener removed mid-dispatch hears nothing, even though it was registered before the
    // click.
    EXPECT_EQ(removed.calls, Calls{});
    Platform::InjectButton(*m_window, 0, false);
    Update();
    EXPECT_EQ(late.calls.size(), 2u);
    EXPECT_EQ(removed.calls, Calls{});
}

TEST_F(InputManagerTest, FullScreenPointerMapsToGameCoordinates) {
    struct Case {
        Platform::DisplaySize desktop, window;
        Input::Point screen;
    };
    // In each case the centre of the screen the pointer is on maps to the game's centre, 512,288,
    // whatever the desktop's shape.
    const Case cases[] = {
        {{1920, 1080}, {1920, 1080}, {960, 540}},
        {{1920, 1200}, {1920, 1200}, {960, 600}},
        {{1280, 1024}, {1280, 1024}, {640, 512}},
        // No window manager: the window keeps the game's size, and the picture fills it 1:1.
        {{1280, 800}, {1024, 576}, {512, 288}},
    };
    for (const Case& c : cases) {
        FullScreen(c.desktop, c.window);
        Platform::InjectPointer(*m_window, c.screen.x, c.screen.y);
        EXPECT_EQ(m_input.GetCursorPosition(), (Input::Point{512, 288}))
            << c.desktop.width << "x" << c.desktop.height << " in " << c.window.width;
        // Setting the cursor and reading it back must round-trip through the same mapping.
        m_input.SetCursorPosition({0, 0});
        Platform::InjectPointer(*m_window, 0, 0);
        m_input.SetCursorPosition({512, 288});
        EXPECT_EQ(m_input.GetCursorPosition(), (Input::Point{512, 288}));
    }
    m_preference.fullscreen = 0;
    ASSERT_EQ(m_graphics->ResetDevice(), 1);
    Platform::InjectPointer(*m_window, 960, 540);
    // In a window, pointer and game coordinates are the same.
    EXPECT_EQ(m_input.GetCursorPosition(), (Input::Point{960, 540})) << "windowed: 1:1";
}

TEST_F(InputManagerTest, ReleasingF10InDebugModeSavesACapture) {
    IoTest::TempFolder folder;
    // Captures are written under the temp folder's Module/Capture, which is checked below.
    IO::FileManager files(folder.EnginePath() + "bin\\game");
    m_settings.m_systemSetting.backgroundColor = 0x405060;
    // Draws one frame in the background colour for the capture to save.
    BeginFrame();
    EndFrame();

    // Pressed and released within one frame. Only the later press and release are checked.
    Platform::InjectKey(*m_window, 0x44, true);
    Platform::InjectKey(*m_window, 0x44, false);
    Update();
    Platform::InjectKey(*m_window, 0x44, true);
    Update();
    Platform::InjectKey(*m_window, 0x44, false);
    Update();
    // Only the release is heard in this update. With debug off it saves nothing.
    EXPECT_EQ(Heard(), Calls{"up 68"});
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Module" / "Capture"))
        << "no capture with the debug setting off";

    m_settings.m_systemSetting.debugWindow = 1;
    Platform::InjectKey(*m_window, 0x44, true);
    Update();
    // With debug on, the release saves a capture.
    Platform::InjectKey(*m_window, 0x44, false);
    Update();
    std::vector<std::filesystem::path> captures;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.Path() / "Module" / "Capture"))
        captures.push_back(entry.path());
    ASSERT_EQ(captures.size(), 1u);
    const std::string name = captures[0].filename().string();
    // The name is 14 digits followed by ".png", 18 characters in all.
    const bool digits = name.size() == 18 && name.ends_with(".png") &&
                        std::all_of(name.begin(), name.begin() + 14,
                                    [](unsigned char c) { return std::isdigit(c) != 0; });
    EXPECT_TRUE(digits) << name;  // the time of the capture, to the second
    const std::optional<Platform::Image> image = Platform::LoadImageFile(captures[0].string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1024);
    EXPECT_EQ(image->height, 576);
    // Every pixel checked is the background colour with full alpha.
    EXPECT_EQ(image->pixels[0], 0xFF405060u);
    EXPECT_EQ(image->pixels.back(), 0xFF405060u);
    EXPECT_EQ(m_boards->GetBoardCount(), 0u) << "the capture's board was given back";
}

}  // namespace
