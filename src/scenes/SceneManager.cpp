#include "scenes/SceneManager.h"

#include "app/TesselApp.h"
#include "debug/DebugManager.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "setting/SettingManager.h"

namespace Scenes {

SceneManager::SceneManager() = default;
SceneManager::~SceneManager() = default;

void SceneManager::Initialize() {
    if (Setting::SettingManager::GetInstance()->m_systemSetting.pack != 0) {
        m_packedFileManager = std::make_unique<IO::PackedFileManager>();
        m_packedFileManager->Open(
            IO::FileManager::GetInstance()->GetPath(IO::FileManager::Resource));
    }
    m_debugManager = std::make_unique<Debug::DebugManager>();
    CMainFrame* frame = CTesselApp::GetMainFrame();
    m_debugManager->OpenDialog(frame ? frame->GetWindow() : nullptr);
}

void SceneManager::Shutdown() {
    m_currentScene.reset();
    m_debugManager.reset();
    m_packedFileManager.reset();
}

void SceneManager::Update() {
    if (m_currentScene) m_currentScene->Update();
}

void SceneManager::Draw() {
    if (m_currentScene) m_currentScene->Draw();
}

}  // namespace Scenes
