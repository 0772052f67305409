#include "scenes/SceneManager.h"

#include "debug/DebugManager.h"

namespace Scenes {

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

void SceneManager::Initialize() { m_debugManager = std::make_unique<Debug::DebugManager>(); }

void SceneManager::Shutdown() {
    m_currentScene.reset();
    m_debugManager.reset();
}

void SceneManager::Update() {
    if (m_currentScene) m_currentScene->Update();
}

void SceneManager::Draw() {
    if (m_currentScene) m_currentScene->Draw();
}

}  // namespace Scenes
