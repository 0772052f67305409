// Owns the scenes and the current scene, starts and stops the engine's services, and runs
// one frame's update and draw.
//
// This is the least the shell needs; the scene framework (scene registry, scene changes,
// the modal dialog and every service's start-up) grows here.
#pragma once

#include <memory>

#include "scenes/Scene.h"
#include "utility/Singleton.h"

namespace Debug {
class DebugManager;
}
namespace IO {
class PackedFileManager;
}

namespace Scenes {

class SceneManager : public Utility::Singleton<SceneManager> {
public:
    SceneManager();
    ~SceneManager() override;

    void Initialize();
    void Shutdown();
    void Update();
    void Draw();

    // The scene that is updated, drawn and given input this frame; null when there is none.
    Scene* GetCurrentScene() const { return m_currentScene.get(); }
    void SetCurrentScene(std::unique_ptr<Scene> scene) { m_currentScene = std::move(scene); }

private:
    std::unique_ptr<IO::PackedFileManager> m_packedFileManager;
    std::unique_ptr<Debug::DebugManager> m_debugManager;
    std::unique_ptr<Scene> m_currentScene;
};

}  // namespace Scenes
