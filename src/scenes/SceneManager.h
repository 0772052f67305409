// Owns the scenes and the current scene, starts and stops every engine service in a fixed
// order, and runs one frame's update and draw.
//
// The scene framework (scene registry, scene changes, the modal dialog) grows here; the
// services are created in Initialize and destroyed in Shutdown in the engine's order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "scenes/Scene.h"
#include "scenes/SceneRegistry.h"
#include "utility/Singleton.h"

namespace Audio {
class BgmManager;
class SoundManager;
}  // namespace Audio
namespace Debug {
class DebugManager;
}
namespace Drawing {
class TextureBoardManager;
}
namespace GameData {
class EventGraphicManager;
class TipsManager;
}  // namespace GameData
namespace IO {
class DataBaseManager;
class PackedFileManager;
}  // namespace IO
namespace Scenario {
class AlreadyReadTextManager;
class CommandManager;
}  // namespace Scenario
namespace Variable {
class PlayData;
class Preference;
class SystemVariableManager;
class VariableManager;
}  // namespace Variable

namespace Scenes {

class SceneManager : public Utility::Singleton<SceneManager> {
public:
    SceneManager();
    ~SceneManager() override;

    void Initialize();
    void Shutdown();
    void Update();
    void Draw();

    // A new scene of a registered class; null when no class is registered under the name.
    std::unique_ptr<Scene> CreateScene(const std::string& className) const;

    // The scene that is updated, drawn and given input this frame; null when there is none.
    Scene* GetCurrentScene() const { return m_currentScene.get(); }
    void SetCurrentScene(std::unique_ptr<Scene> scene) { m_currentScene = std::move(scene); }

private:
    std::map<std::string, SceneFactory> m_sceneFactories;

    // The services, in the order Initialize creates them.
    std::unique_ptr<Scenario::CommandManager> m_commandManager;
    std::unique_ptr<IO::DataBaseManager> m_dataBaseManager;
    std::unique_ptr<Variable::Preference> m_preference;
    std::unique_ptr<Variable::PlayData> m_playData;
    std::unique_ptr<IO::PackedFileManager> m_packedFileManager;
    std::unique_ptr<Audio::SoundManager> m_soundManager;
    std::unique_ptr<Audio::BgmManager> m_bgmManager;
    std::unique_ptr<Drawing::TextureBoardManager> m_boardManager;
    std::unique_ptr<Variable::SystemVariableManager> m_systemVariableManager;
    std::unique_ptr<Variable::VariableManager> m_variableManager;
    std::unique_ptr<Debug::DebugManager> m_debugManager;
    std::unique_ptr<Scenario::AlreadyReadTextManager> m_alreadyReadTextManager;
    std::unique_ptr<GameData::TipsManager> m_tipsManager;
    std::unique_ptr<GameData::EventGraphicManager> m_eventGraphicManager;

    std::unique_ptr<Scene> m_currentScene;
    // Cleared by every change of the screen mode: the next draw resets the device.
    bool m_deviceReady = false;
    // When the lip-sync listeners were last fed the voices' gain.
    std::uint32_t m_lastGainFeed = 0;
};

}  // namespace Scenes
