// The engine view: creating it starts the engine, destroying it stops the engine; it owns
// the scene manager and the frame-rate gate and runs one frame per due step.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "sqlite/Connection.h"
#include "times/FPSManager.h"

namespace Drawing {
class DirectXGraphics;
}
namespace Input {
class InputManager;
}
namespace Scenes {
class SceneManager;
}
namespace IO {
class FileManager;
}
namespace Setting {
class SettingManager;
}

class CMainFrame;

class CChildView {
public:
    CChildView();
    ~CChildView();
    CChildView(const CChildView&) = delete;
    CChildView& operator=(const CChildView&) = delete;

    // Window creation and destruction: they start and stop the engine. Creation fails when
    // there is no graphics device to draw with.
    bool OnCreate(CMainFrame& frame);
    void OnDestroy();

    // One pass of the frame loop: runs a frame when the gate says one is due.
    void Step();
    // The system asked the game to end: input that reached the window before that (a click on
    // an answer) is read now and handed to the dialog or the scene, as the next frame would.
    void ReadInputBeforeEnd();
    // Milliseconds until the next frame is due; the loop may wait that long for events.
    std::uint32_t GetTimeUntilNextFrame() const { return m_fpsManager.GetTimeUntilDue(); }

    Scenes::SceneManager* GetSceneManager() const { return m_sceneManager.get(); }

private:
    bool StartEngine(CMainFrame& frame);
    void StopEngine();
    // Runs `work`; what it throws ends it with a log line, and the game goes on.
    template <typename Work>
    static void Guarded(const char* what, Work work);

    // Services the view creates and deletes; each is also published process-wide.
    std::unique_ptr<IO::FileManager> m_fileManager;
    std::unique_ptr<Setting::SettingManager> m_settingManager;
    std::unique_ptr<Drawing::DirectXGraphics> m_graphics;
    std::unique_ptr<Input::InputManager> m_inputManager;
    std::unique_ptr<Scenes::SceneManager> m_sceneManager;
    Times::FPSManager m_fpsManager;
    // What the player does is handled within a frame: a save database locked elsewhere holds
    // it for one wait, however many stores follow. The scope lasts until the next frame, so
    // that an end read between two frames (the system's, which came while the frame waited)
    // is held by no second wait.
    std::optional<SQLite::Connection::OneWait> m_frameWait;
};
