// The scene base: its system buttons, the right click as the back button, its camera, and
// the order in which a scene stops listening before its objects are finalised.
#include <gtest/gtest.h>

#include "audio/OggFixture.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "objects/Dialog.h"
#include "objects/LayoutLoader.h"
#include "platform/input.h"
#include "scenes/SceneFixture.h"
#include "variable/Preference.h"

namespace ScenesTest {
namespace {

// A control that counts the presses the object manager hands it.
class PressCounter : public Controls::Control {
public:
    explicit PressCounter(int& presses) : m_presses(presses) {}
    int GetWidth() override { return 100; }
    int GetHeight() override { return 100; }
    void Initialize() override {}
    void Finalize() override {}
    void Draw() override {}
    void OnLeftButtonDown(const Input::Point&) override { ++m_presses; }

private:
    int& m_presses;
};

// A lip-sync listener whose Finalize lets the engine run as it might while an object
// releases what it holds (a voice notice, a frame of input): whatever still reaches it or
// its scene's controls then is counted.
class LateListener : public Objects::Object, public Audio::SoundManager::IGainListener {
public:
    LateListener(int& gains, Input::InputManager& input, Platform::Window& window)
        : m_gains(gains), m_input(input), m_window(window) {}
    void OnGain(std::uint16_t, std::int32_t) override { ++m_gains; }
    void Finalize() override {
        m_gains = 0;
        Audio::SoundManager::GetInstance()->NotifyGainListeners();
        Platform::InjectPointer(m_window, 10, 10);
        Platform::InjectButton(m_window, 0, true);
        m_input.Update();
        Platform::InjectButton(m_window, 0, false);
        m_input.Update();
    }

private:
    int& m_gains;
    Input::InputManager& m_input;
    Platform::Window& m_window;
};

class SceneBaseTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        StartEngine();
        Variable::Preference::GetInstance()->screenfade = 0;  // clicks are never withheld
        Frames(2);
        Take();
    }
};

TEST_F(SceneBaseTest, AFinalisedSceneHasLeftTheInputAndGainListsBeforeItsObjectsGo) {
    m_tree.Write("Resource/Sound/SE/se_probe.ogg",
                 AudioTest::EncodeOgg(AudioTest::Tone(44100, 1, 44100, 440, 0.5), 1, 44100));
    Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
    ASSERT_TRUE(sounds.Load("se_probe", 1, false, false));
    sounds.Play("se_probe", true);

    ProbeScene* b = Create("B");  // below the current scene, as a suspended screen would be
    Frame();
    int presses = 0;
    int gains = 0;
    b->m_objectManager.AddObject(new PressCounter(presses), 24);
    auto* listener = new LateListener(gains, *m_input, *m_window);
    b->m_layout.InsertPartAfter("late", listener, "");
    sounds.AddGainListener("se_probe", listener);
    sounds.NotifyGainListeners();
    ASSERT_EQ(gains, 1) << "the listener is heard while the scene lives";

    Manager().DeleteOtherScenes();
    EXPECT_EQ(gains, 0);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(Take(), (Lines{"init B", "update A", "final B", "left A", "delete B"}));
}

TEST_F(SceneBaseTest, SystemButtonsAskAndARightClickAnywhereGoesBack) {
    WriteCompiled("Resource/Object/UI/plain.tsobj", R"(button
name plain
image answer.png
normal 0 0 100 40
hover 100 0 100 40
pressed 200 0 100 40
disabled 300 0 100 40
)");
    WriteCompiled("Resource/Layout/Sys.tslay", R"(layout
button 60 100 plain.tsobj#!_quit
button 60 200 plain.tsobj#!_back
button 60 300 plain.tsobj#other
)");
    Scenes::Scene* a = Manager().GetCurrentScene();
    ProbeScene* b = Create("B");
    Manager().PushScene(b, a);
    Objects::LayoutLoader().Load("Sys", b->m_layout);
    b->m_layout.m_opacity = 255;
    b->BindSystemButtons();
    const auto modeOf = [&](const char* name) {
        return dynamic_cast<Controls::Button*>(b->m_layout.FindPart(name))->m_mode;
    };
    EXPECT_EQ(modeOf("!_quit"), Controls::Button::kEnlargeMode);
    EXPECT_EQ(modeOf("other"), "");

    // The click asks once the enlarge animation has ended.
    Click({110, 120});
    EXPECT_EQ(Manager().GetDialog(), nullptr);
    for (int i = 0; i < 40 && !Manager().GetDialog(); ++i) Frame();
    ASSERT_NE(Manager().GetDialog(), nullptr);
    EXPECT_EQ(Manager().GetDialog()->m_identifier, "GameEnd");
    Manager().GetDialog()->m_result = Scenes::Scene::kDialogNo;
    Frame();
    EXPECT_EQ(Manager().GetCurrentScene(), b) << "no changes nothing";

    b->m_layout.FindPart("!_back")->m_visible = 0;
    Click({900, 500}, 1);
    EXPECT_EQ(Manager().GetCurrentScene(), a) << "hidden and far away, the back button acts";
}

TEST_F(SceneBaseTest, TheDefaultViewCoversTheGameAndKeepsTheViewMatrix) {
    Scenes::Scene& a = *Manager().GetCurrentScene();
    a.m_camera.m_view.m[3][0] = 5;
    a.m_camera.m_viewport = {};
    a.SetDefaultView();
    EXPECT_EQ(a.m_camera.m_viewport.width, static_cast<std::uint32_t>(kWidth));
    EXPECT_EQ(a.m_camera.m_viewport.height, static_cast<std::uint32_t>(kHeight));
    EXPECT_FLOAT_EQ(a.m_camera.m_view.m[3][0], 5);
}

}  // namespace
}  // namespace ScenesTest
