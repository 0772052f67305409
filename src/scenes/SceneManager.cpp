#include "scenes/SceneManager.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>

#include "app/TesselApp.h"
#include "audio/BgmManager.h"
#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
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
#include "objects/BoardObject.h"
#include "objects/Dialog.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/system.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandManager.h"
#include "scenario/HistoryManager.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"
#include "variable/VariableWatch.h"

namespace Scenes {
namespace {

constexpr const char* kTitleSceneName = "TitleScene";

const Setting::SystemSetting* SystemSettings() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    return settings ? &settings->m_systemSetting : nullptr;
}

bool ScreenFadeOn() {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    return preference && preference->screenfade != 0;
}

// The settings' texts write a line break as "\\n".
std::string WithLineBreaks(std::string text, std::string_view lineBreak) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos;
         at = text.find("\\n", at + lineBreak.size()))
        text.replace(at, 2, lineBreak);
    return text;
}

// The options, read marks or unlocks of this run could not be stored as the game ends: the
// window is still there to tell the player, unless the system is ending the game, which
// must not wait on a box that nobody may answer.
void TellQuitStoreFailed(bool unattended) {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (!settings) return;
    const std::string& title = settings->m_systemSetting.window.title;
    const std::string text =
        WithLineBreaks(settings->m_dialogueSetting.messages.quitSaveFailed, "\n");
    if (unattended) {
        Debug::DebugManager::Log(text + "\n");
        std::fprintf(stderr, "%s: %s\n", Utility::ToUtf8(title).c_str(),
                     Utility::ToUtf8(text).c_str());
        return;
    }
    Platform::ShowMessageBox(title, text, Platform::MessageBoxIcon::Warning);
}

}  // namespace

SceneManager::SceneManager() = default;

// Shutdown is safe to repeat: a manager whose start-up failed half-way still stops in order.
SceneManager::~SceneManager() { Shutdown(); }

// ---- Life cycle ------------------------------------------------------------------------------

template <typename Service, typename... Args>
Service& SceneManager::Start(std::unique_ptr<Service>& slot, const char* name, Args&&... args) {
    slot = std::make_unique<Service>(std::forward<Args>(args)...);
    m_serviceLog.push_back(std::string("+") + name);
    return *slot;
}

template <typename Service>
void SceneManager::Stop(std::unique_ptr<Service>& slot, const char* name) {
    if (!slot) return;
    slot.reset();
    m_serviceLog.push_back(std::string("-") + name);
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
    databases.OpenGameData();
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
        // Only save data in use needs guarding; save data that failed has been told already.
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
    if (system && system->pack != 0) {
        IO::PackedFileManager::Tell(
            Start(m_packedFileManager, "PackedFileManager")
                .Open(IO::FileManager::GetInstance()->GetPath(IO::FileManager::Resource)));
    }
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

void SceneManager::Shutdown() {
    if (Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance())
        graphics->SetParametersChangedHandler(nullptr);
    // The player's data first, while every service still exists. Stores that follow a
    // failed load refuse to write, so a bad start never overwrites good data.
    if (m_dataBaseManager) {
        SQLite::Connection& save = m_dataBaseManager->m_saveData;
        // A save database locked elsewhere holds the end for one wait, not one per store.
        const SQLite::Connection::OneWait oneWait;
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
        if (!stored && save.IsOpen()) TellQuitStoreFailed(m_unattended);
    }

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

// ---- Frames ----------------------------------------------------------------------------------

void SceneManager::Update() {
    Input::InputManager* input = Input::InputManager::GetInstance();
    if (input) input->m_inputAvailable = 1;
    InitializeNewScenes();
    UpdateSnapFade();
    if (m_dialog) {
        UpdateDialog();
        if (m_mouseDecorater) m_mouseDecorater->Update();
    } else {
        if (!m_currentScene) return;
        m_currentScene->Update();
        DeleteDyingScenes();
        if (m_effectManager) m_effectManager->RemoveFinished();
        m_snapLayer.Update();
        if (m_mouseDecorater) m_mouseDecorater->Update();
        FeedGain();
    }
    if (std::exchange(m_quitRequested, false)) AskQuit();
}

void SceneManager::UpdateDialog() {
    m_dialog->Update();
    HandDialogAnswer();
}

void SceneManager::HandDialogAnswer() {
    if (!m_dialog || m_dialog->m_result == Objects::Dialog::kOpen) return;
    const std::string id = m_dialog->m_identifier;
    const int result = m_dialog->m_result;
    // Taken out before the answer goes out: however the handler ends, it is heard once.
    std::unique_ptr<Objects::Dialog> answered = std::move(m_dialog);
    answered->Finalize();
    answered.reset();
    if (m_currentScene) m_currentScene->OnDialogResult(id, result);
    // A question the handler asks under another id stays open; one under the same id is
    // taken for the question just answered and closes with it.
    if (m_dialog && m_dialog->m_identifier == id) CloseDialog();
    if (m_quitWaiting && !m_dialog) AskQuit();
}

void SceneManager::RequestQuit() { m_quitRequested = true; }

void SceneManager::AskQuit() {
    if (m_dialog && (m_dialog->Settle() || m_dialog->m_notice)) {
        m_quitWaiting = true;
        HandDialogAnswer();
        return;
    }
    m_quitWaiting = false;
    // The answer just handed on may have been a yes to quitting.
    const CMainFrame* frame = CTesselApp::GetMainFrame();
    if (m_currentScene && !(frame && frame->m_closeAllowed)) m_currentScene->ConfirmQuit(nullptr);
}

void SceneManager::FeedGain() {
    const std::uint32_t now = Platform::GetMilliseconds();
    if (now - m_lastGainFeed <= kGainFeedPeriodMs) return;
    if (m_soundManager) m_soundManager->NotifyGainListeners();
    m_lastGainFeed = now;
}

void SceneManager::Draw() {
    if (!m_currentScene) return;
    InitializeNewScenes();  // scenes made during the update are ready before their first draw
    Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    Platform::GpuDevice* device = graphics ? graphics->GetDevice() : nullptr;
    if (!device) return;
    graphics->FollowWindowSize();
    if (m_deviceReady != 1) {  // applies the screen mode; this frame draws nothing
        if (graphics->ResetDevice() == 1) m_deviceReady = 1;
        return;
    }
    device->SetRenderTarget(nullptr);
    device->Clear(0xFF000000);
    Drawing::Screen* screen = graphics->GetScreen();
    screen->BeginRenderTarget(device);  // cleared to SystemSetting.backgroundColor
    Scene& scene = *m_currentScene;
    scene.SetDefaultView();
    scene.ApplyCamera(scene.m_camera, device);
    scene.DrawScene(device);
    m_snapLayer.Draw();  // a running snapshot covers the new scene
    if (m_dialog) m_dialog->Draw();
    screen->EndRenderTarget(device);
    if (!graphics->IsWindowed()) {
        // The copy onto the back buffer is scaled in full screen: a camera of its size.
        Drawing::Camera backBuffer;
        backBuffer.SetOrthographic(graphics->GetBackBufferWidth(), graphics->GetBackBufferHeight());
        scene.ApplyCamera(backBuffer, device);
    }
    screen->DrawRenderTarget(device);
    // Straight onto the back buffer, so that it is never part of snapshots or thumbnails.
    if (m_mouseDecorater) m_mouseDecorater->Draw();
    device->Present();
}

// ---- Scenes ----------------------------------------------------------------------------------

Scene* SceneManager::CreateScene(const std::string& className) {
    const auto it = m_sceneFactories.find(className);
    if (it == m_sceneFactories.end()) {
        Debug::DebugManager::Log("no scene class named \"" + className + "\"\n");
        return nullptr;
    }
    Scene* scene = RegisterScene(it->second());
    if (scene) scene->m_className = className;
    PlaySceneMusic(className);
    return scene;
}

Scene* SceneManager::RegisterScene(std::unique_ptr<Scene> scene) {
    if (!scene) return nullptr;
    Scene* registered = m_scenes.emplace_back(std::move(scene)).get();
    m_newScenes.push_back(registered);
    return registered;
}

void SceneManager::PlaySceneMusic(const std::string& className) {
    if (m_bgmManager) m_bgmManager->Play(className);
}

std::vector<Scene*> SceneManager::GetScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : m_scenes) scenes.push_back(scene.get());
    return scenes;
}

void SceneManager::SetCurrentScene(Scene* scene) {
    m_currentScene = scene;
    // Objects that end their own fade-out queue themselves on the current scene's layers.
    Objects::ObjectManager::SetCurrent(scene ? &scene->m_objectManager : nullptr);
}

void SceneManager::SwitchScene(Scene* next, Scene* previous) {
    if (previous) previous->Suspend();
    if (next) next->Resume();
    SetCurrentScene(next);
    Input::MouseDecorater::Request(Input::MouseDecorater::Arrow);
}

void SceneManager::PushScene(Scene* next, Scene* from) {
    if (!next) return;
    StartSnapFade();
    next->m_returnScene = from;
    SwitchScene(next, from);
}

void SceneManager::ReplaceScene(Scene* old, Scene* next) {
    if (!next) {
        // Switching to nothing would leave no scene to draw or to give input.
        Debug::DebugManager::Log("ReplaceScene: no scene to replace the current one with\n");
        return;
    }
    StartSnapFade();
    next->m_returnScene = nullptr;
    SwitchScene(next, old);
    if (old && std::find(m_dyingScenes.begin(), m_dyingScenes.end(), old) == m_dyingScenes.end())
        m_dyingScenes.push_back(old);
}

void SceneManager::ReturnFromScene(Scene* scene) {
    if (!scene || !scene->m_returnScene) return;
    StartSnapFade();
    SwitchScene(scene->m_returnScene, scene);
    if (std::find(m_dyingScenes.begin(), m_dyingScenes.end(), scene) == m_dyingScenes.end())
        m_dyingScenes.push_back(scene);
}

void SceneManager::ReturnOrGoToTitle(Scene* scene) {
    if (scene && scene->m_returnScene) {
        ReturnFromScene(scene);
        return;
    }
    GoToTitleScene(scene);
}

void GoToTitleScene(Scene* scene) {
    if (SceneManager* scenes = SceneManager::GetInstance())
        scenes->ReplaceScene(scene, scenes->CreateScene(kTitleSceneName));
}

void SceneManager::DeleteOtherScenes() {
    for (const auto& scene : m_scenes) {
        if (scene.get() != m_currentScene && std::find(m_dyingScenes.begin(), m_dyingScenes.end(),
                                                       scene.get()) == m_dyingScenes.end())
            m_dyingScenes.push_back(scene.get());
    }
    DeleteDyingScenes();
}

void SceneManager::DeleteScene(Scene* scene) {
    if (!scene || scene == m_currentScene) return;
    if (std::find(m_dyingScenes.begin(), m_dyingScenes.end(), scene) == m_dyingScenes.end())
        m_dyingScenes.push_back(scene);
}

void SceneManager::InitializeNewScenes() {
    // Initialize may create scenes of its own: they wait for the next pass.
    std::vector<Scene*> scenes;
    scenes.swap(m_newScenes);
    for (Scene* scene : scenes) scene->Initialize();
}

void SceneManager::DeleteDyingScenes() {
    std::vector<Scene*> dying;
    dying.swap(m_dyingScenes);
    for (Scene* scene : dying) {
        scene->Finalize();
        std::erase(m_newScenes, scene);
        // Nothing may keep pointing at a scene that is gone.
        for (const auto& other : m_scenes)
            if (other->m_returnScene == scene) other->m_returnScene = nullptr;
        if (m_currentScene == scene) SetCurrentScene(nullptr);
        m_scenes.remove_if([scene](const auto& held) { return held.get() == scene; });
    }
}

// ---- Snapshot fade ---------------------------------------------------------------------------

void SceneManager::StartSnapFade() {
    if (!ScreenFadeOn() || !m_boardManager) return;
    Objects::BoardPtr board(m_boardManager->CreateBackBufferBoard(0));
    if (!board) return;  // no fade for this change; the change itself happens
    auto snapshot = std::make_unique<Objects::BoardObject>();
    snapshot->m_name = kSnapshotName;
    snapshot->m_opacity = 255;
    snapshot->m_board.width = board->GetWidth();
    snapshot->m_board.height = board->GetHeight();
    snapshot->m_quad = std::move(board);
    if (m_snapLayer.AddObject(snapshot.get(), kSnapshotLayer)) snapshot.release();
}

void SceneManager::UpdateSnapFade() {
    if (!ScreenFadeOn()) return;
    auto* snapshot =
        dynamic_cast<Objects::BoardObject*>(m_snapLayer.FindInLayer(kSnapshotLayer, kSnapshotName));
    if (!snapshot) return;
    if (Input::InputManager* input = Input::InputManager::GetInstance())
        input->m_inputAvailable = 0;
    snapshot->m_opacity =
        snapshot->m_opacity <= kSnapshotFadeStep ? 0 : snapshot->m_opacity - kSnapshotFadeStep;
    if (snapshot->m_opacity != 0) return;
    m_snapLayer.RemoveObject(snapshot, kSnapshotLayer);
    std::unique_ptr<Objects::BoardObject> gone(snapshot);
    gone->Finalize();
}

// ---- Dialog ----------------------------------------------------------------------------------

void SceneManager::ShowDialog(const std::string& id, const std::string& text) {
    OpenDialog(id, text, false);
}

void SceneManager::ShowNotice(const std::string& id, const std::string& text) {
    OpenDialog(id, text, true);
}

void SceneManager::OpenDialog(const std::string& id, const std::string& text, bool notice) {
    CloseDialog();  // dropped unanswered
    m_dialog = std::make_unique<Objects::Dialog>();
    Objects::Dialog& dialog = *m_dialog;
    if (notice)
        dialog.ShowNotice(id, WithLineBreaks(text, "<br>"));
    else
        dialog.Show(id, WithLineBreaks(text, "<br>"));
    // Declining over the title screen rebuilds the title.
    if (Scene* title = m_currentScene; title && title->m_className == kTitleSceneName) {
        dialog.m_returnToTitle = [this, title] {
            if (m_currentScene == title) GoToTitleScene(title);
        };
    }
    const Setting::SystemSetting* system = SystemSettings();
    if (system && !system->dialogSe.empty() && m_soundManager) {
        m_soundManager->Load(system->dialogSe, 1, false, true);
        m_soundManager->Play(system->dialogSe, false);
    }
}

void SceneManager::CloseDialog() {
    if (!m_dialog) return;
    m_dialog->m_result = Objects::Dialog::kOpen;
    m_dialog->Finalize();
    m_dialog.reset();
}

// ---- Input -----------------------------------------------------------------------------------

namespace {

// The open dialog, else the current scene, else nobody.
template <typename Call>
void RouteMouse(Objects::Dialog* dialog, Scene* scene, Call call) {
    if (dialog)
        call(static_cast<Input::IMouseListener&>(*dialog));
    else if (scene)
        call(static_cast<Input::IMouseListener&>(*scene));
}

}  // namespace

void SceneManager::OnLeftButtonDown(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnLeftButtonDown(position); });
}

void SceneManager::OnLeftButtonUp(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnLeftButtonUp(position); });
}

void SceneManager::OnRightButtonDown(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnRightButtonDown(position); });
}

void SceneManager::OnRightButtonUp(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnRightButtonUp(position); });
}

void SceneManager::OnWheel(int delta) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnWheel(delta); });
}

void SceneManager::OnMouseMove(const Input::Point& position) {
    RouteMouse(m_dialog.get(), m_currentScene,
               [&](Input::IMouseListener& to) { to.OnMouseMove(position); });
}

void SceneManager::OnKeyDown(int key) {
    if (m_currentScene) m_currentScene->OnKeyDown(key);
}

void SceneManager::OnKeyUp(int key) {
    if (m_currentScene) m_currentScene->OnKeyUp(key);
}

}  // namespace Scenes
