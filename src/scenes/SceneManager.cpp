#include "scenes/SceneManager.h"

#include <cstdlib>
#include <ctime>

#include "app/TesselApp.h"
#include "audio/BgmManager.h"
#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoardManager.h"
#include "gamedata/EventGraphicManager.h"
#include "gamedata/TipsManager.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "setting/SettingManager.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"
#include "variable/VariableWatch.h"

namespace Scenes {

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() = default;

void SceneManager::Initialize() {
    // The characters' blink pauses draw on the C library's generator.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    for (auto& [name, factory] : Utility::FirstOfEachName(SceneRegistry::TakeRecords()))
        m_sceneFactories.emplace(name, std::move(factory));

    m_commandManager = std::make_unique<Scenario::CommandManager>();
    m_commandManager->Initialize();

    // Whether this is the first run is known only before the save database is made.
    const auto savePath = Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath());
    const bool firstRun = !savePath || !Platform::FileExists(*savePath);
    m_dataBaseManager = std::make_unique<IO::DataBaseManager>();
    m_dataBaseManager->OpenGameData();
    m_dataBaseManager->OpenSaveData();
    m_dataBaseManager->OpenHistory();
    SQLite::Connection& game = m_dataBaseManager->m_gameData;
    SQLite::Connection& save = m_dataBaseManager->m_saveData;

    m_preference = std::make_unique<Variable::Preference>();
    m_playData = std::make_unique<Variable::PlayData>();
    m_playData->Reset();
    if (Setting::SettingManager::GetInstance()->m_systemSetting.pack != 0) {
        m_packedFileManager = std::make_unique<IO::PackedFileManager>();
        m_packedFileManager->Open(
            IO::FileManager::GetInstance()->GetPath(IO::FileManager::Resource));
    }

    m_soundManager = std::make_unique<Audio::SoundManager>();
    m_soundManager->Initialize();  // without a sound device the game runs silent
    m_bgmManager = std::make_unique<Audio::BgmManager>();
    m_bgmManager->LoadTable();
    m_boardManager = std::make_unique<Drawing::TextureBoardManager>();

    m_systemVariableManager = std::make_unique<Variable::SystemVariableManager>();
    if (firstRun) {
        m_systemVariableManager->Initialize(game);
        m_systemVariableManager->Save(save);
    }
    m_systemVariableManager->Load(save);
    m_variableManager = std::make_unique<Variable::VariableManager>();
    m_variableManager->Initialize(game);

    m_debugManager = std::make_unique<Debug::DebugManager>();
    CMainFrame* frame = CTesselApp::GetMainFrame();
    m_debugManager->OpenDialog(frame ? frame->GetWindow() : nullptr,
                               Variable::WatchIntVariables<Variable::SystemVariableManager>(),
                               Variable::WatchIntVariables<Variable::VariableManager>());

    m_alreadyReadTextManager = std::make_unique<Scenario::AlreadyReadTextManager>();
    m_alreadyReadTextManager->SetTextPrefixes(
        Setting::SettingManager::GetInstance()->m_systemSetting.alreadyReadTextDelimiter);

    m_preference->Load(save);
    m_preference->LoadCharacterVoices(save);
    m_alreadyReadTextManager->Load(save);

    m_tipsManager = std::make_unique<GameData::TipsManager>();
    m_tipsManager->Load(game);
    m_eventGraphicManager = std::make_unique<GameData::EventGraphicManager>();

    const std::string& firstScene =
        Setting::SettingManager::GetInstance()->m_systemSetting.startSceneName;
    m_currentScene = CreateScene(firstScene);
    if (!m_currentScene) Debug::DebugManager::Log("no scene class named " + firstScene + "\n");
    m_bgmManager->Play(firstScene);
    m_soundManager->SetChannelVolume(0,
                                     Variable::Preference::GetVolumeLevel(m_preference->bgmvolume));
    m_soundManager->SetChannelVolume(1,
                                     Variable::Preference::GetVolumeLevel(m_preference->sevolume));
    m_soundManager->SetChannelVolume(
        2, Variable::Preference::GetVolumeLevel(m_preference->voicevolume));
    m_lastGainFeed = Platform::GetMilliseconds();

    m_deviceReady = false;  // the first frame resets the device and applies the screen mode
    if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance())
        graphics->SetParametersChangedHandler([this] { m_deviceReady = false; });
}

void SceneManager::Shutdown() {
    if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance())
        graphics->SetParametersChangedHandler(nullptr);
    // The player's data first, while every service still exists. Stores that follow a
    // failed load refuse to write, so a bad start never overwrites good data.
    if (m_dataBaseManager) {
        SQLite::Connection& save = m_dataBaseManager->m_saveData;
        m_preference->lastquicksaveid = 0;
        m_preference->Save(save);
        m_preference->SaveCharacterVoices(save);
        m_alreadyReadTextManager->Save(save);
        m_systemVariableManager->Save(save);
    }

    m_currentScene.reset();

    m_eventGraphicManager.reset();
    m_tipsManager.reset();
    m_alreadyReadTextManager.reset();
    m_variableManager.reset();
    m_systemVariableManager.reset();
    if (m_commandManager) m_commandManager->Clear();
    m_commandManager.reset();
    m_playData.reset();
    m_boardManager.reset();  // every board still listed goes with it
    m_bgmManager.reset();
    if (m_soundManager) {
        m_soundManager->KillTimer();  // no tick may touch the sounds while they go
        m_soundManager->Clear();
        m_soundManager->ReleaseDevice();
    }
    m_soundManager.reset();
    m_debugManager.reset();
    m_packedFileManager.reset();
    m_preference.reset();
    if (m_dataBaseManager) m_dataBaseManager->CloseAll();
    m_dataBaseManager.reset();
}

std::unique_ptr<Scene> SceneManager::CreateScene(const std::string& className) const {
    const auto it = m_sceneFactories.find(className);
    return it == m_sceneFactories.end() ? nullptr : it->second();
}

void SceneManager::Update() {
    if (!m_currentScene) return;
    m_currentScene->Update();
    // Lip-sync and the voice-end notices, on the main thread, every 50 ms.
    const std::uint32_t now = Platform::GetMilliseconds();
    if (now - m_lastGainFeed > Audio::SoundManager::kTimerPeriodMs) {
        m_soundManager->NotifyGainListeners();
        m_lastGainFeed = now;
    }
}

void SceneManager::Draw() {
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    Platform::GpuDevice* device = graphics ? graphics->GetDevice() : nullptr;
    if (!device) return;
    if (!m_deviceReady) {  // applies the screen mode; this frame draws nothing
        m_deviceReady = graphics->ResetDevice() == 1;
        return;
    }
    device->SetRenderTarget(nullptr);
    device->Clear(0xFF000000);
    Drawing::Screen* screen = graphics->GetScreen();
    screen->BeginRenderTarget(device);  // cleared to SystemSetting.backgroundColor
    Drawing::Camera camera;
    camera.SetOrthographic(graphics->GetGameWidth(), graphics->GetGameHeight());
    camera.Apply(*device);
    if (m_currentScene) m_currentScene->Draw();
    screen->EndRenderTarget(device);
    camera.SetOrthographic(graphics->GetBackBufferWidth(), graphics->GetBackBufferHeight());
    camera.Apply(*device);
    screen->DrawRenderTarget(device);  // 1:1 windowed, fitted and centred in full screen
    device->Present();
}

}  // namespace Scenes
