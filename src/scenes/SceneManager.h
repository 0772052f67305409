// The one scene manager: owner of the engine's life cycle and of every scene.
//
// Initialize creates every other service in a fixed order, loads the player's data, makes the
// first scene (SystemSetting.startSceneName) and joins the input manager's lists; Shutdown
// stores the player's data and destroys everything again. Each frame Update and Draw run the
// current scene, the modal yes/no dialog and the snapshot fade that softens every scene
// change (input is withheld while it runs). Scenes are made by class name from the scene
// registry and change through PushScene, ReplaceScene, ReturnFromScene and ReturnOrGoToTitle;
// a scene that leaves is finalised and deleted after the current scene's next update that
// runs without a dialog. Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/IKeyboardListener.h"
#include "input/IMouseListener.h"
#include "objects/ObjectManager.h"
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
namespace Effects {
class EffectManager;
}
namespace GameData {
class AchievementManager;
class EventGraphicManager;
class TipsManager;
}  // namespace GameData
namespace Input {
class MouseDecorater;
}
namespace IO {
class DataBaseManager;
class PackedFileManager;
class SaveManager;
}  // namespace IO
namespace Objects {
class Dialog;
}
namespace Scenario {
class AlreadyReadTextManager;
class CommandManager;
class HistoryManager;
}  // namespace Scenario
namespace Variable {
class PlayData;
class Preference;
class SystemVariableManager;
class VariableManager;
}  // namespace Variable

namespace Scenes {

class SceneManager : public Input::IMouseListener,
                     public Input::IKeyboardListener,
                     public Utility::Singleton<SceneManager> {
public:
    static constexpr const char* kTitleSceneName = "TitleScene";
    static constexpr const char* kSnapshotName = "__SnapScene__";
    static constexpr int kSnapshotLayer = 24;
    static constexpr int kSnapshotFadeStep = 16;
    static constexpr std::uint32_t kGainFeedPeriodMs = 50;

    SceneManager();
    // Shuts down what is still running.
    ~SceneManager() override;

    // To the open dialog, else to the current scene.
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnRightButtonDown(const Input::Point& position) override;
    void OnRightButtonUp(const Input::Point& position) override;
    void OnWheel(int delta) override;
    void OnMouseMove(const Input::Point& position) override;
    // To the current scene, even while a dialog is open.
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;

    // Starts the services and the first scene; false when the save database can be neither
    // used nor replaced (locked by another program, or not to be opened): the player has
    // been told, and the start must end with nothing of the player's data touched.
    bool Initialize();
    // Hands on an answer already given in the open dialog (a yes to overwriting a slot),
    // stores the player's data and stops everything, holding for one wait at most on a save
    // database locked elsewhere. A store that failed, and a notice still unread (a save that
    // failed), are told in a box, or, when the system is ending the game (m_unattended), in the
    // log and on standard error: nobody may be there to close a box.
    void Shutdown();
    bool m_unattended = false;
    void Update();
    void Draw();

    // ---- Scenes --------------------------------------------------------------------------
    // A new scene of a registered class, owned here and initialised at the next update or
    // draw; its music (the catalogue entry of the class name) starts. Null for an unknown
    // name, without music.
    Scene* CreateScene(const std::string& className);
    // Takes a scene made without the registry, which then lives like one CreateScene made.
    Scene* RegisterScene(std::unique_ptr<Scene> scene);
    // Makes `next` current: Suspend of `previous`, Resume of `next`, the arrow cursor.
    void SwitchScene(Scene* next, Scene* previous);
    // Opens `next` over `from`, which stays alive and becomes current again when `next` ends.
    void PushScene(Scene* next, Scene* from);
    // `next` takes `old`'s place; `old` is deleted after this frame's update.
    void ReplaceScene(Scene* old, Scene* next);
    // Back to the scene's return-to scene, deleting the scene; nothing without one.
    void ReturnFromScene(Scene* scene);
    // ReturnFromScene, or a new "TitleScene" in the scene's place when it has nowhere to go.
    void ReturnOrGoToTitle(Scene* scene);
    // Finalises and deletes every scene but the current one, now.
    void DeleteOtherScenes();
    // Deletes a scene that is not current after this frame's update, as a replaced one is.
    void DeleteScene(Scene* scene);
    // Forgets the scenes waiting for Initialize: for creators that initialise a new scene
    // themselves to start it in the same frame.
    void ClearNewScenes() { m_newScenes.clear(); }
    void StartSnapFade();

    // ---- The yes/no dialog ---------------------------------------------------------------
    // Opens the question (an open one is dropped unanswered); "\n" as written in the settings
    // becomes a line break. The answer reaches the current scene's OnDialogResult once.
    void ShowDialog(const std::string& id, const std::string& text);
    // ShowDialog for a dialog that tells rather than asks (a store that failed): it offers one
    // button, whose answer is yes, and a close of the window never drops it unread; the quit is
    // asked once it has been answered.
    void ShowNotice(const std::string& id, const std::string& text);
    // The open dialog, or null.
    Objects::Dialog* GetDialog() const { return m_dialog.get(); }
    // A close of the window: the current scene's quit question, asked at the end of the next
    // update, so that input that came before the close (a click on an answer) is handled
    // first. An answer the player already gave in the open dialog is handed on first, so that
    // a save confirmed with yes is written before the question replaces it; when that answer
    // opens another question (a failed save is told), or a notice is open, the quit is asked
    // once that one has been answered.
    void RequestQuit();

    // Fills the "parry_se" list from the game database, once.
    void LoadParrySe();
    const std::vector<std::string>& GetParrySe() const { return m_parrySe; }

    // The scene that is updated, drawn and given input; null when there is none.
    Scene* GetCurrentScene() const { return m_currentScene; }
    // Every live scene in creation order.
    std::vector<Scene*> GetScenes() const;
    Objects::ObjectManager& GetSnapshotLayer() { return m_snapLayer; }
    // 1 when the device is set up for the current screen mode; 0 makes the next draw reset it.
    std::int32_t m_deviceReady = 1;

    // What Initialize created ("+Name") and Shutdown destroyed ("-Name"), in order.
    const std::vector<std::string>& GetServiceLog() const { return m_serviceLog; }

private:
    void InitializeNewScenes();
    void DeleteDyingScenes();
    void UpdateSnapFade();
    // The settings' texts write a line break as "\\n".
    static std::string WithLineBreaks(std::string text, std::string_view lineBreak);
    void OpenDialog(const std::string& id, const std::string& text, bool notice);
    void UpdateDialog();
    // The open dialog's question, which its layout cannot show with its buttons (a missing or
    // damaged file of the game), asked and answered in a box of the system's own.
    void AskInSystemBox();
    // Hands an answered dialog's result to the current scene, then asks a waiting quit.
    void HandDialogAnswer();
    // The quit question of a close, or, with a dialog whose answer comes first, the wait.
    void AskQuit();
    void CloseDialog();
    // The scene's music, as CreateScene starts it.
    void PlaySceneMusic(const std::string& className);
    void FeedGain();
    void SetCurrentScene(Scene* scene);
    bool CreateServices();
    // An answer the player gave before the end reaches the scene, not dropped with the dialog;
    // an unread notice is told.
    void HandOnGivenAnswer();
    void StorePlayerData();
    // What went wrong as the game ends: in a box, or in the log and on standard error.
    void TellAtEnd(const std::string& text) const;
    void DestroyServices();

    template <typename Service, typename... Args>
    Service& Start(std::unique_ptr<Service>& slot, const char* name, Args&&... args);
    template <typename Service>
    void Stop(std::unique_ptr<Service>& slot, const char* name);

    Scene* m_currentScene = nullptr;
    std::list<std::unique_ptr<Scene>> m_scenes;
    std::map<std::string, SceneFactory> m_sceneFactories;
    std::vector<Scene*> m_newScenes;
    std::vector<Scene*> m_dyingScenes;
    Objects::ObjectManager m_snapLayer;
    std::unique_ptr<Objects::Dialog> m_dialog;
    // The open dialog's text, its line breaks as "\n".
    std::string m_dialogText;
    // A close came and waits for the end of the next update.
    bool m_quitRequested = false;
    // A close came while an answer was being handled or a notice was open: asked once no
    // question is open.
    bool m_quitWaiting = false;
    std::uint32_t m_lastGainFeed = 0;
    std::vector<std::string> m_parrySe;
    std::vector<std::string> m_serviceLog;

    // The services, in the order Initialize creates them.
    std::unique_ptr<Scenario::CommandManager> m_commandManager;
    std::unique_ptr<IO::DataBaseManager> m_dataBaseManager;
    std::unique_ptr<IO::SaveManager> m_saveManager;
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
    std::unique_ptr<Scenario::HistoryManager> m_historyManager;
    std::unique_ptr<Input::MouseDecorater> m_mouseDecorater;
    std::unique_ptr<GameData::AchievementManager> m_achievementManager;
    std::unique_ptr<Effects::EffectManager> m_effectManager;
    std::unique_ptr<GameData::TipsManager> m_tipsManager;
    std::unique_ptr<GameData::EventGraphicManager> m_eventGraphicManager;
};

// A new "TitleScene" from the registry (its music starts) in place of `scene`: the way back to
// the title, also after a declined quit question over the title screen, which rebuilds it.
void GoToTitleScene(Scene* scene);

}  // namespace Scenes
