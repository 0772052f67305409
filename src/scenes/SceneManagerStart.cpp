// The start of the engine: the services in their fixed order, the player's data read, and the
// first scene.
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "app/TesselApp.h"
#include "audio/BgmManager.h"
#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectManager.h"
#include "gamedata/AchievementManager.h"
#include "gamedata/EventGraphicManager.h"
#include "gamedata/TipsManager.h"
#include "input/InputManager.h"
#include "input/MouseDecorater.h"
#include "io/DataBaseManager.h"
#include "io/FileManager.h"
#include "io/PackedFileManager.h"
#include "io/SaveManager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/system.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/HistoryManager.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "utility/Random.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"
#include "variable/VariableWatch.h"

namespace Scenes {
namespace {

const Setting::SystemSetting* SystemSettings() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    return settings ? &settings->m_systemSetting : nullptr;
}

}  // namespace

template <typename Service, typename... Args>
Service& SceneManager::Start(std::unique_ptr<Service>& slot, const char* name, Args&&... args) {
    slot = std::make_unique<Service>(std::forward<Args>(args)...);
    m_serviceLog.push_back(std::string("+") + name);
    return *slot;
}

bool SceneManager::Initialize() {
    // The random command, the effects' placements and the blink pauses draw on it.
    Utility::SeedRandom(static_cast<unsigned>(std::time(nullptr)));
    m_deviceReady = 1;
    for (auto& [name, factory] : Utility::FirstOfEachName(SceneRegistry::TakeRecords()))
        m_sceneFactories.emplace(name, std::move(factory));

    if (!CreateServices()) return false;

    const Setting::SystemSetting* system = SystemSettings();
    const std::string firstScene = system ? system->startSceneName : std::string();
    const auto factory = m_sceneFactories.find(firstScene);
    if (factory != m_sceneFactories.end()) {
        // Current at once: no switch, no fade and no Resume for the first scene.
        SetCurrentScene(CreateScene(firstScene));
    } else {
        Debug::DebugManager::Log("SystemSetting.startSceneName: no scene class named \"" +
                                 firstScene + "\"\n");
    }

    if (Input::InputManager* input = Input::InputManager::GetInstance()) {
        input->AddMouseListener(this);
        input->AddKeyboardListener(this);
    }
    // The first draw then resets the device and so applies the screen mode the options chose.
    m_preference->ApplyVolumes();
    m_lastGainFeed = Platform::GetMilliseconds();
    if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance())
        graphics->SetParametersChangedHandler([this] { m_deviceReady = 0; });
    LoadParrySe();
    return true;
}

bool SceneManager::CreateServices() {
    const Setting::SystemSetting* system = SystemSettings();

    Start(m_commandManager, "CommandManager").Initialize();

    IO::DataBaseManager& databases = Start(m_dataBaseManager, "DataBaseManager");
    // What the install lacks, told in one box once the archives are open; the game database's
    // line stays empty when it opens.
    std::string gameDataFault;
    databases.OpenGameData(&gameDataFault);
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (settings && settings->m_itemsRead == 0) {
        // The save folder is named by the System record: without it the folder would be
        // another, and the player's saves would seem gone.
        Debug::DebugManager::Log("no save data: the settings' System record did not load\n");
    } else {
        // Two games on one save folder would store over each other's unlocks and read marks.
        using Hold = Platform::SingleInstance::FolderHold;
        const auto folder =
            Platform::ToNativePath(IO::FileManager::GetInstance()->GetPath(IO::FileManager::Save));
        const Hold hold = folder ? CTesselApp::HoldSaveFolder(*folder) : Hold{};
        const std::string lockFile = folder ? *folder + (folder->ends_with('/') ? "" : "/") +
                                                  Platform::SingleInstance::kFolderLockName
                                            : std::string();
        if (hold.outcome == Hold::Outcome::kHeldElsewhere) {
            if (!hold.reason.empty())
                IO::DataBaseManager::TellSaveData(
                    &Setting::DialogueSetting::Messages::saveDataHeldElsewhere, lockFile,
                    hold.reason, Platform::MessageBoxIcon::Stop);
            return false;
        }
        const IO::SaveDataResult saveData = databases.OpenSaveData();
        if (saveData == IO::SaveDataResult::kBusy || saveData == IO::SaveDataResult::kUnreadable)
            return false;
        // Only save data that is stored to needs guarding; save data that failed, or is only
        // read, has been told already.
        if (saveData == IO::SaveDataResult::kOpen && hold.outcome == Hold::Outcome::kUnguarded)
            IO::DataBaseManager::TellSaveData(
                &Setting::DialogueSetting::Messages::saveDataUnguarded, lockFile, hold.reason,
                Platform::MessageBoxIcon::Warning);
        databases.UpgradeSaveData();  // before the history copies it
    }
    databases.OpenHistory();
    SQLite::Connection& game = databases.m_gameData;
    SQLite::Connection& save = databases.m_saveData;

    Start(m_saveManager, "SaveManager");
    // A save killed between its commit and its picture's rename is finished, or undone.
    IO::SaveManager::SettleThumbnails(save);
    Start(m_preference, "Preference");
    Start(m_playData, "PlayData").Reset();
    std::vector<std::string> archiveFaults;
    if (system && system->pack != 0) {
        archiveFaults =
            Start(m_packedFileManager, "PackedFileManager")
                .Open(IO::FileManager::GetInstance()->GetPath(IO::FileManager::Resource));
    }
    IO::PackedFileManager::Tell(gameDataFault, archiveFaults);
    Start(m_soundManager, "SoundManager").Initialize();  // without a device the game is silent
    Start(m_bgmManager, "BgmManager").LoadTable();
    Start(m_boardManager, "TextureBoardManager");

    Variable::SystemVariableManager& systemVariables =
        Start(m_systemVariableManager, "SystemVariableManager");
    // Seeded whenever the save database holds none yet, not only on the run that made it: a
    // run that died before seeding, or a seed that failed, is made good at the next start.
    if (systemVariables.Load(save) && systemVariables.intVariables.values.empty()) {
        systemVariables.Initialize(game);
        systemVariables.Save(save);
    } else if (systemVariables.IsComplete()) {
        // Unlocks a game update added since the player's last run.
        systemVariables.AddDeclared(game);
    }
    Start(m_variableManager, "VariableManager").Initialize(game);

    CMainFrame* frame = CTesselApp::GetMainFrame();
    Start(m_debugManager, "DebugManager")
        .OpenDialog(frame ? frame->GetWindow() : nullptr,
                    Variable::WatchIntVariables<Variable::SystemVariableManager>(),
                    Variable::WatchIntVariables<Variable::VariableManager>());

    Start(m_alreadyReadTextManager, "AlreadyReadTextManager")
        .SetTextPrefixes(system ? system->alreadyReadTextDelimiter : std::string());
    // Emptying the history also deletes its backlog snapshots, so the two never disagree.
    Start(m_historyManager, "HistoryManager", [this] {
        if (!m_saveManager || !m_dataBaseManager) return;
        m_saveManager->DeleteHistoryRows(m_dataBaseManager->m_history);
        m_saveManager->ResetHistoryId();
    });

    m_preference->Load(save);
    m_preference->LoadCharacterVoices(save);
    m_alreadyReadTextManager->Load(save);

    Start(m_mouseDecorater, "MouseDecorater").Initialize();
    Start(m_achievementManager, "AchievementManager");
    Start(m_effectManager, "EffectManager").Initialize();
    Start(m_tipsManager, "TipsManager").Load(game);
    Start(m_eventGraphicManager, "EventGraphicManager");
    return true;
}

void SceneManager::LoadParrySe() {
    if (!m_parrySe.empty() || !m_dataBaseManager) return;
    const auto query = m_dataBaseManager->m_gameData.Prepare("select * from parry_se");
    if (!query) return;
    while (query->Step()) {
        std::string name;
        query->ColumnText(0, name);
        m_parrySe.push_back(std::move(name));
    }
}

}  // namespace Scenes
