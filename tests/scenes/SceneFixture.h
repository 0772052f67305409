// The engine as the engine view starts it, on a small game tree in a scratch folder: files,
// settings, a headless window with its graphics device and input, then the scene manager,
// which starts every other service. Probe scenes record what happens to them in one shared
// list of lines, and the tree has a yes/no dialog layout whose buttons can be clicked.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "input/InputManager.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "platform/sound.h"
#include "platform/window.h"
#include "scenes/EngineRegistrations.h"
#include "scenes/Scene.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"

namespace ScenesTest {

using Lines = std::vector<std::string>;

// A scene that writes "<what> <name>" lines: init, final, suspend, resume, update, key,
// left (a left press it consumed), withheld (one that came while input was unavailable) and
// "answer <id> <result> <name>".
class ProbeScene : public Scenes::Scene {
public:
    ProbeScene(Lines& lines, std::string name) : m_lines(lines) { m_name = std::move(name); }
    ~ProbeScene() override { Note("delete"); }

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Suspend() override { Note("suspend"); }
    void Resume() override { Note("resume"); }
    void OnDialogResult(const std::string& id, int result) override;
    void OnKeyDown(int key) override;
    // Acts on a press only while the frame's input is available, as the play scene does.
    void OnLeftButtonDown(const Input::Point& position) override;

    // Runs inside the next Update or OnDialogResult, then is dropped.
    std::function<void()> m_onUpdate;
    std::function<void()> m_onAnswer;

private:
    void Note(const std::string& what) { m_lines.push_back(what + " " + m_name); }
    Lines& m_lines;
};

class SceneFixture : public testing::Test {
protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 576;
    // Where the dialog layout puts its answers, and a notice its one button.
    static constexpr Input::Point kYesButton{110, 420};
    static constexpr Input::Point kNoButton{410, 420};
    static constexpr Input::Point kNoticeButton{260, 420};

    SceneFixture();
    ~SceneFixture() override;

    void SetUp() override;
    void TearDown() override;
    // The window, its device and input, as the engine view makes them before the scenes.
    void StartDevices();

    // Registers probe classes "A", "B", "C" (and any in `more`), then makes the scene manager
    // and initialises it with `first` as the first scene.
    void StartEngine(const std::string& first = "A", const std::vector<std::string>& more = {});
    void StopEngine();
    // One frame as the engine view runs it: input, update, draw.
    void Frame();
    void Frames(int count);
    // Presses and lets go of a button (0 left, 1 right) at a point, one frame each.
    void Click(const Input::Point& at, int button = 0);
    void PressKey(int key);
    // Moves the running engine's sound onto a device without output and stops the sound
    // timer: nothing is heard, ends or is released until the test mixes the device itself
    // and ticks the timer, so a sound checked after frames is there however slow the machine.
    // The channels keep their levels and the music on top of the stack starts again; other
    // sounds are dropped. The device is the sound manager's.
    Platform::SoundDevice* HoldSound(int sampleRate);

    Scenes::SceneManager& Manager() { return *m_manager; }
    ProbeScene* Current() { return dynamic_cast<ProbeScene*>(m_manager->GetCurrentScene()); }
    ProbeScene* Create(const std::string& className) {
        return dynamic_cast<ProbeScene*>(m_manager->CreateScene(className));
    }
    // The lines written since the last call.
    Lines Take();
    // The snapshot boards of running fades, oldest first.
    std::vector<int> SnapshotOpacities();

    // Compiles an object or layout description into a file of the tree.
    void WriteCompiled(const std::string& relative, const std::string& description);
    // The game database made at SetUp; tests may add rows before StartEngine.
    void ExecGame(const std::string& sql);
    void ExecSave(const std::string& sql);

    // First, so that it gives the registrations back after everything else has gone.
    EngineRegistrations m_registrations;
    IoTest::TempFolder m_tree;
    std::optional<IO::FileManager> m_files;
    Setting::SettingManager m_settings;
    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Drawing::DirectXGraphics> m_graphics;
    std::unique_ptr<Input::InputManager> m_input;
    std::unique_ptr<Scenes::SceneManager> m_manager;
    Lines m_lines;
};

}  // namespace ScenesTest
