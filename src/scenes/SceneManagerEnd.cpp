// The end of the engine: an answer already given is handed on, the player's data stored, and
// every scene and service stopped. What could not be stored is told as the end allows.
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
#include "io/PackedFileManager.h"
#include "io/SaveManager.h"
#include "objects/Dialog.h"
#include "platform/system.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/HistoryManager.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"
#include "sqlite/Connection.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace Scenes {

SceneManager::SceneManager() = default;

// Shutdown is safe to repeat: a manager whose start-up failed half-way still stops in order.
SceneManager::~SceneManager() { Shutdown(); }

template <typename Service>
void SceneManager::Stop(std::unique_ptr<Service>& slot, const char* name) {
    if (!slot) return;
    slot.reset();
    m_serviceLog.push_back(std::string("-") + name);
}

void SceneManager::Shutdown() {
    if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance())
        graphics->SetParametersChangedHandler(nullptr);
    // A save database locked elsewhere holds the end for one wait, not one per store: the
    // answer handed on, the stores, and the screens that store as they are finalised.
    const SQLite::Connection::OneWait oneWait;
    HandOnGivenAnswer();
    StorePlayerData();

    if (Input::InputManager* input = Input::InputManager::GetInstance()) {
        input->RemoveMouseListener(this);
        input->RemoveKeyboardListener(this);
    }
    CloseDialog();
    m_snapLayer.Release();
    // Each scene is finalised before any is deleted, so that none reaches a deleted one.
    for (const auto& scene : m_scenes) {
        scene->Suspend();
        scene->Finalize();
    }
    SetCurrentScene(nullptr);
    m_newScenes.clear();
    m_dyingScenes.clear();
    m_scenes.clear();

    DestroyServices();
}

void SceneManager::HandOnGivenAnswer() {
    if (!m_dialog) return;
    if (!m_dialog->Settle()) {
        // A notice nobody has read (a save that failed) is told as the end's own failures are.
        if (m_dialog->m_notice) TellAtEnd(m_dialogText);
        return;
    }
    m_quitWaiting = false;  // nobody is asked anything now
    HandDialogAnswer();
    // The answer's own failure (a save that could not be written) is told as the end's are.
    if (m_dialog && m_dialog->m_notice) TellAtEnd(m_dialogText);
}

void SceneManager::StorePlayerData() {
    // Stores that follow a failed load refuse to write, so a bad start never overwrites good
    // data.
    if (!m_dataBaseManager) return;
    SQLite::Connection& save = m_dataBaseManager->m_saveData;
    if (m_saveManager) m_saveManager->DeleteQuickSaves(save);
    // Each store is tried whatever became of the others.
    bool stored = true;
    if (m_preference) {
        m_preference->lastquicksaveid = 0;
        stored = m_preference->Save(save) && stored;
        stored = m_preference->SaveCharacterVoices(save) && stored;
    }
    if (m_alreadyReadTextManager) stored = m_alreadyReadTextManager->Save(save) && stored;
    if (m_systemVariableManager) stored = m_systemVariableManager->Save(save) && stored;
    // Without a save database the player was told at the start that nothing is stored.
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (!stored && save.IsOpen() && settings)
        TellAtEnd(WithLineBreaks(settings->m_dialogueSetting.messages.quitSaveFailed, "\n"));
}

void SceneManager::TellAtEnd(const std::string& text) const {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    const std::string title = settings ? settings->m_systemSetting.window.title : std::string();
    if (m_unattended) {
        Debug::DebugManager::Log(text + "\n");
        Platform::WriteToStandardError(title, text);
        return;
    }
    Platform::ShowMessageBox(title, text, Platform::MessageBoxIcon::Warning);
}

void SceneManager::DestroyServices() {
    Stop(m_achievementManager, "AchievementManager");
    if (m_mouseDecorater) m_mouseDecorater->Clear();
    Stop(m_mouseDecorater, "MouseDecorater");
    Stop(m_eventGraphicManager, "EventGraphicManager");
    Stop(m_tipsManager, "TipsManager");
    Stop(m_effectManager, "EffectManager");
    // Deletes the backlog snapshots and resets the next snapshot id with the entries.
    if (m_historyManager) m_historyManager->Clear();
    Stop(m_historyManager, "HistoryManager");
    Stop(m_alreadyReadTextManager, "AlreadyReadTextManager");
    Stop(m_variableManager, "VariableManager");
    Stop(m_systemVariableManager, "SystemVariableManager");
    if (m_commandManager) m_commandManager->Clear();
    Stop(m_commandManager, "CommandManager");
    Stop(m_playData, "PlayData");
    Stop(m_boardManager, "TextureBoardManager");  // every board still listed goes with it
    Stop(m_bgmManager, "BgmManager");
    if (m_soundManager) {
        m_soundManager->KillTimer();  // no tick may touch the sounds while they go
        m_soundManager->Clear();
        m_soundManager->ReleaseDevice();
    }
    Stop(m_soundManager, "SoundManager");
    if (m_debugManager) m_debugManager->CloseDialog();
    Stop(m_debugManager, "DebugManager");
    Stop(m_packedFileManager, "PackedFileManager");
    Stop(m_preference, "Preference");
    Stop(m_saveManager, "SaveManager");
    if (m_dataBaseManager) m_dataBaseManager->CloseAll();
    Stop(m_dataBaseManager, "DataBaseManager");
}

}  // namespace Scenes
