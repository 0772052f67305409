#include "scenes/SceneManager.h"

#include "app/TesselApp.h"
#include "debug/DebugManager.h"

namespace Scenes {

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

void SceneManager::Initialize() {
    m_debugManager = std::make_unique<Debug::DebugManager>();
    CMainFrame* frame = CTesselApp::GetMainFrame();
    m_debugManager->OpenDialog(frame ? frame->GetWindow() : nullptr);
}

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
