/*
 * Tests the main frame, whose creation starts the engine. Missing settings and game database are
 * each reported through the message box handler, yet the window still opens. A close request goes
 * to the current scene's quit confirmation unless m_closeAllowed is set, and closes the window
 * outright when no scene is current. Listeners registered per message id are called once each, in
 * registration order, and may remove one another while a message is dispatched. Every test builds
 * its own CMainFrame as a local.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "platform/clock.h"
#include "platform/ime.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/window.h"
#include "scenes/EngineRegistrations.h"
#include "scenes/SceneManager.h"

namespace {

// A frame that is created starts the engine.
class MainFrame : public testing::Test {
protected:
    // A fixture member, so it is made before each test body's frame and destroyed after it.
    ScenesTest::EngineRegistrations m_registrations;
};

TEST_F(MainFrame, OpensTheGameWindowEvenWhenTheSettingsCannotBeRead) {
    // No settings file lies beside the test executable: the error box is shown, and the
    // window opens all the same with every setting at its default, but without save data:
    // the settings name the save folder, and another folder would hide the player's saves.
    // Nor is there a game database: the install's warning follows the settings' error.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tessel-frame-" + std::to_string(getpid()));
    // Naming the folder by process id keeps parallel runs of the test binary apart, and an empty
    // folder here lets the later is_empty check prove that no save folder was made.
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    std::vector<std::string> boxes;
    std::vector<Platform::MessageBoxIcon> icons;
    // Text and icon are recorded in arrival order, which shows that the settings' Stop box comes
    // before the install's Warning box.
    Platform::SetMessageBoxHandler(
        [&](const std::string&, const std::string& text, Platform::MessageBoxIcon icon) {
            boxes.push_back(text);
            icons.push_back(icon);
        });
    CMainFrame frame;
    ASSERT_TRUE(frame.Create("QUENVALE -HOLLOW LANTERNS-"));
    // Cleared once Create returns, so later boxes are not recorded into these local vectors.
    Platform::SetMessageBoxHandler({});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(icons[0], Platform::MessageBoxIcon::Stop);
    EXPECT_EQ(icons[1], Platform::MessageBoxIcon::Warning);
    EXPECT_NE(boxes[1].find("gamedata.tsed: missing from "), std::string::npos) << boxes[1];
    EXPECT_NE(boxes[0].find("\nError Message:pf.dat, Preference.xml: neither is in "),
              std::string::npos)
        << boxes[0];
    EXPECT_NE(boxes[0].find("\nError Code:"), std::string::npos);
    EXPECT_TRUE(Platform::Cp932ToUtf8(boxes[0]).has_value()) << "shown whole as UTF-8";
    EXPECT_TRUE(std::filesystem::is_empty(data)) << "no save folder";
    unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(data);

    frame.Show();
    int width = 0, height = 0;
    frame.GetWindow()->GetClientSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 576);
    EXPECT_TRUE(frame.GetWindow()->IsShown());
    ASSERT_NE(Scenes::SceneManager::GetInstance(), nullptr);
    // At 60 frames a second a frame lasts 1000/60 ≈ 16.7 ms, so the wait until the next frame is
    // at most 17 ms.
    EXPECT_LE(frame.GetView().GetTimeUntilNextFrame(), 17u) << "gameFps 0 runs at 60";
}

// A scene that only records quit confirmations.
class QuitRecorder : public Scenes::Scene {
public:
    explicit QuitRecorder(int& asked) : m_asked(asked) {}
    // Counts calls instead of opening a dialog, so the test can see exactly when the scene is
    // asked.
    void ConfirmQuit(Controls::Control*) override { ++m_asked; }

private:
    int& m_asked;
};

TEST_F(MainFrame, CloseGoesThroughTheCurrentSceneUnlessAllowed) {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create("t"));
    int asked = 0;
    Scenes::SceneManager* scenes = frame.GetView().GetSceneManager();
    scenes->ReplaceScene(nullptr, scenes->RegisterScene(std::make_unique<QuitRecorder>(asked)));

    // Pumping delivers the queued close, but the scene is asked only on the next Update, so the
    // count goes 0 and then 1 while the frame stays alive.
    frame.PostClose();
    Platform::PumpEvents(0);
    EXPECT_EQ(asked, 0) << "asked after the next frame's input";
    scenes->Update();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(frame.IsAlive());

    // With closing allowed, the same request skips the scene: the frame dies and the scene manager
    // singleton is gone.
    frame.m_closeAllowed = 1;
    frame.PostClose();
    Platform::PumpEvents(0);
    EXPECT_FALSE(frame.IsAlive());
    EXPECT_EQ(Scenes::SceneManager::GetInstance(), nullptr) << "the engine stopped";
}

TEST_F(MainFrame, CloseWithoutASceneClosesTheWindow) {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create("t"));
    frame.PostClose();
    Platform::PumpEvents(0);
    EXPECT_FALSE(frame.IsAlive());
}

class Recorder : public CMainFrame::IMessageListener {
public:
    // The onCall hook runs after recording, so a test can log call order or change the listeners
    // in the middle of a dispatch.
    void OnMessage(CMainFrame* frame, std::uint32_t message, std::uintptr_t wParam,
                   std::intptr_t) override {
        calls.push_back({message, wParam});
        if (onCall) onCall(frame);
    }
    std::vector<std::pair<std::uint32_t, std::uintptr_t>> calls;
    std::function<void(CMainFrame*)> onCall;
};

TEST_F(MainFrame, MessageListenersAreCalledOncePerMessageInRegistrationOrder) {
    CMainFrame frame;
    Recorder a, b;
    frame.AddMessageListener(0x102, &a);
    frame.AddMessageListener(0x102, &a);  // twice: still called once
    frame.AddMessageListener(0x102, &b);
    frame.AddMessageListener(0x10F, &b);

    std::vector<Recorder*> order;
    a.onCall = [&](CMainFrame*) { order.push_back(&a); };
    b.onCall = [&](CMainFrame*) { order.push_back(&b); };
    // Only 0x102 is dispatched, so b's registration for 0x10F plays no part.
    frame.DispatchMessage(0x102, 'x', 0);
    EXPECT_EQ(order, (std::vector<Recorder*>{&a, &b}));

    frame.RemoveMessageListener(0x102, &a);  // once removes it completely
    frame.DispatchMessage(0x102, 'y', 0);
    // a keeps its single call from the first dispatch, while b has one call from each dispatch.
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_EQ(b.calls.size(), 2u);
    frame.RemoveMessageListener(0x999, &a);  // unknown id: ignored
}

TEST_F(MainFrame, AListenerRemovingAnotherDuringDispatchIsSafe) {
    CMainFrame frame;
    Recorder a, b;
    // a runs first and removes b, which was registered later, before b's turn comes.
    a.onCall = [&](CMainFrame* f) {
        f->RemoveMessageListener(0x102, &b);
        f->RemoveMessageListener(0x102, &a);
    };
    frame.AddMessageListener(0x102, &a);
    frame.AddMessageListener(0x102, &b);
    frame.DispatchMessage(0x102, 'x', 0);
    EXPECT_EQ(a.calls.size(), 1u);
    EXPECT_TRUE(b.calls.empty());
}

}  // namespace

namespace {

TEST_F(MainFrame, TypedTextReachesTheMessageListeners) {
    CMainFrame frame;
    ASSERT_TRUE(frame.Create("t"));
    Recorder recorder;
    frame.AddMessageListener(Platform::kMessageChar, &recorder);
    Platform::InjectTextInput(*frame.GetWindow(), "x");
    Platform::PumpEvents(0);
    ASSERT_EQ(recorder.calls.size(), 1u);
    // Text typed into the window arrives as kMessageChar, the 0x102 checked here, with the
    // character as wParam.
    EXPECT_EQ(recorder.calls[0], (std::pair<std::uint32_t, std::uintptr_t>{0x102, 'x'}));
    // Removed before the recorder, declared after the frame, is destroyed first.
    frame.RemoveMessageListener(Platform::kMessageChar, &recorder);
}

}  // namespace
