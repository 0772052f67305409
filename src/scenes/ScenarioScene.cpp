/*
 * Runs the play scene: text windows built from the settings, a conductor that steps through the
 * script, an event-picture click window, and the screens its buttons push over it. Button presses
 * are passed as a name in m_pendingButton, which the windows and the click window write and Update
 * hands to OnButton. Initialize builds the windows and layouts that the frame and button methods
 * look up by name; Finalize tears them down together with the play's history and resume point.
 * Resuming from a save reopens the saved window and restarts the conductor at the saved line.
 */
#include "scenes/ScenarioScene.h"

#include <vector>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectManager.h"
#include "gamedata/AchievementManager.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "io/StdioFileMediator.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "objects/TextBox.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenario/CommandRules.h"
#include "scenario/ElementParser.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScenarioState.h"
#include "scenario/ScriptFile.h"
#include "scenes/EventGraphicScene.h"
#include "scenes/QuickLoadScene.h"
#include "scenes/SaveLoadScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace Scenes {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kVoiceChannel = 2;
constexpr const char* kHistoryTextBox = "history";
constexpr const char* kTextBoxNameKey = "textboxname";

// The registration runs during static initialisation, so the scene manager can create this scene
// by its class name.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(ScenarioScene::kClassName, [] { return std::make_unique<ScenarioScene>(); });

// The screens that the message-window buttons open over the play scene as they are; some
// show the play scene's last frame behind them.
struct ScreenButton {
    const char* button;
    const char* className;
    // When true, PushScreen puts a copy of the last frame behind the new screen.
    bool withBackdrop;
};
constexpr ScreenButton kScreenButtons[] = {
    {"tbD_WORDS", "WordScene", false},
    {"tbD_CONFIG", "ConfigScene", false},
    {"tbD_HISTORY", "HistoryScene", true},
};

// A board at 0,0 holding a copy of the last drawn frame, for a screen to show behind itself.
std::unique_ptr<Objects::Object> CopyLastFrame() {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    // The copy is taken from the back buffer, so it holds whatever was drawn last, and the new
    // board takes the buffer's width and height.
    Objects::BoardPtr board(boards ? boards->CreateBackBufferBoard(0) : nullptr);
    if (!board) return nullptr;
    auto copy = std::make_unique<Objects::BoardObject>();
    copy->m_opacity = 255;
    copy->m_board.width = board->GetWidth();
    copy->m_board.height = board->GetHeight();
    copy->m_quad = std::move(board);
    return copy;
}

// Pushes a screen of that class over the scene and returns it, not yet initialised; null for a
// class the registry lacks.
Scene* PushOver(Scene& scene, const std::string& className) {
    SceneManager* scenes = SceneManager::GetInstance();
    Scene* screen = scenes ? scenes->CreateScene(className) : nullptr;
    // The screen is pushed before its caller sets it up, so callers fill in its mode or background
    // afterwards.
    if (screen) scenes->PushScene(screen, &scene);
    return screen;
}

// The event-picture screen for the picture on show, in click mode, over the play scene.
void OpenEventGraphicScene(ScenarioScene& play) {
    const Variable::PlayData* data = Variable::PlayData::GetInstance();
    SceneManager* scenes = SceneManager::GetInstance();
    // There is nothing to open without a picture name, so a click with none does nothing.
    if (!data || data->eventGraphicName.empty() || !scenes) return;
    auto* screen =
        dynamic_cast<EventGraphicScene*>(scenes->CreateScene(EventGraphicScene::kClassName));
    if (!screen) return;
    screen->Setup(data->eventGraphicName, play.m_eventGraphicId);
    screen->SetMode(EventGraphicScene::kClickMode);
    scenes->PushScene(screen, &play);
}

std::vector<std::string> ParrySounds() {
    const SceneManager* scenes = SceneManager::GetInstance();
    return scenes ? scenes->GetParrySe() : std::vector<std::string>();
}

}  // namespace

// The conductor calls back into its scene; this pointer is set again in Initialize.
ScenarioScene::ScenarioScene() { m_conductor.m_scene = this; }

ScenarioScene::~ScenarioScene() = default;

// ---- Life cycle ------------------------------------------------------------------------------

void ScenarioScene::Initialize() {
    Scene::Initialize();
    // A new play starts with the default camera, no music on its channel, no achievement notices
    // and no event picture.
    m_movableCamera.Reset();
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->UnloadChannel(kMusicChannel);
    if (GameData::AchievementManager* achievements = GameData::AchievementManager::GetInstance())
        achievements->Clear();
    if (Variable::PlayData* play = Variable::PlayData::GetInstance())
        play->eventGraphicName.clear();
    m_conductor.m_scene = this;
    // The windows must exist before the current name is chosen and before the jump button is
    // looked up inside the current window.
    CreateTextBoxes();
    m_currentTextBoxName = kDefaultTextBoxName;
    m_tipsBox.Initialize();
    EnableJumpButton();
    LoadEventGraphicClickLayout();
    m_pendingButton.clear();
    m_windowEnabled = 1;
}

void ScenarioScene::CreateTextBoxes() {
    CreateTextBoxesWith(
        [](const std::string&, std::string&) { return std::make_unique<Objects::TextBox>(); });
}

void ScenarioScene::CreateTextBoxesWith(const TextBoxMaker& make) {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (!settings) return;
    for (const auto& definition : settings->m_textBoxSetting.textBox) {
        // The history definition is skipped, so no window named "history" is made here.
        if (definition.type == kHistoryTextBox) continue;
        std::string name = definition.type;
        // The maker may rename the window through its second argument. A null window, or a name
        // that is already taken, is skipped, so the first definition with a given name wins.
        std::unique_ptr<Objects::TextBox> box = make(definition.type, name);
        if (!box || m_textBoxes.contains(name)) continue;
        box->m_name = name;
        box->m_definitionName = definition.type;
        box->m_conductor = &m_conductor;
        box->m_slides = definition.isSlide;
        // Buttons write the pending name only while this scene has the player's input.
        box->m_pendingButton = [this]() { return IsCurrentScene() ? &m_pendingButton : nullptr; };
        // A window saves backlog history against this scene through the save manager, whenever
        // that manager exists.
        box->m_saveHistory = [this](int snapshotId) {
            if (IO::SaveManager* saves = IO::SaveManager::GetInstance())
                saves->SaveHistory(snapshotId, *this);
        };
        box->LoadLayout(definition.object, definition.iconFile);
        m_textBoxes.emplace(name, std::move(box));
    }
}

void ScenarioScene::LoadEventGraphicClickLayout() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (settings)
        Objects::LayoutLoader().Load(settings->m_systemSetting.cgClick, m_eventGraphicClick);
    for (const auto& part : m_eventGraphicClick.GetParts()) {
        auto* button = dynamic_cast<Controls::Button*>(part.get());
        if (!button) continue;
        // Each button in the click layout enlarges when pressed, and it passes through two events:
        // the mode click marks a press and the click then completes it.
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventModeClick,
                           Controls::MakeHandler(this, &ScenarioScene::OnClickWindowModeClick));
        button->AddHandler(Controls::EventClick,
                           Controls::MakeHandler(this, &ScenarioScene::OnClickWindowClick));
    }
    // The click window starts hidden until an event picture is made clickable.
    ShowClickWindow(false);
}

void ScenarioScene::OnClickWindowModeClick(Controls::Control*) {
    // The marker is set only when no other button is waiting, so a press in the click window never
    // replaces a name that is already pending.
    if (m_eventGraphicClick.m_visible == 1 && m_pendingButton.empty())
        m_pendingButton = Objects::TextBox::kPendingMarker;
}

void ScenarioScene::OnClickWindowClick(Controls::Control*) {
    // The name is set only if the mode click placed the marker, so a click without a prior press
    // does nothing. Update then dispatches the name.
    if (m_eventGraphicClick.m_visible == 1 && m_pendingButton == Objects::TextBox::kPendingMarker)
        m_pendingButton = kClickWindowButton;
}

void ScenarioScene::Finalize() {
    m_pendingButton.clear();
    // The conductor stops first, so no script state runs against windows that are being deleted.
    m_conductor.Stop();
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->StopSeExcept(ParrySounds());
    ClearCaseItems();
    DeleteTextBoxes();
    m_eventGraphicClick.Finalize();
    m_tipsBox.Finalize();
    // The entries and their backlog snapshots go together: a snapshot left without its
    // entry, or an entry without its snapshot, would send a later backlog jump astray.
    IO::SaveManager* saves = IO::SaveManager::GetInstance();
    if (Scenario::HistoryManager* history = Scenario::HistoryManager::GetInstance()) {
        // When a history manager exists, clearing it is left to that manager. Otherwise the
        // history rows are deleted and the history id is reset here.
        history->Clear();
    } else if (saves) {
        if (IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance())
            saves->DeleteHistoryRows(databases->m_history);
        saves->ResetHistoryId();
    }
    // The play is over, and its resume point with it.
    if (saves) saves->ForgetResumePoint();
    // The effect manager ends the effects of the current scene: when another scene is
    // current already, those are not this scene's, and this scene's go with its layers.
    Effects::EffectManager* effects = Effects::EffectManager::GetInstance();
    // Effects are removed only while this scene's object manager is current.
    if (effects && Objects::ObjectManager::GetCurrent() == &m_objectManager) effects->RemoveAll();
    // Objects deleted during play are freed before the base scene finishes.
    m_objectManager.FlushDeleted();
    Scene::Finalize();
}

void ScenarioScene::DeleteTextBoxes() {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    for (auto& [name, box] : m_textBoxes) {
        // A window deleted while it still listens would be told of its voice's end.
        if (sounds) sounds->RemoveGainListener(box.get());
        box->Finalize();
    }
    m_textBoxes.clear();
}

// ---- Frame -----------------------------------------------------------------------------------

bool ScenarioScene::IsCurrentScene() const {
    const SceneManager* scenes = SceneManager::GetInstance();
    return scenes && scenes->GetCurrentScene() == this;
}

void ScenarioScene::Update() {
    const int state = m_conductor.m_stateId;
    const int mode = m_conductor.m_mode;
    // Outside a choice or a scene wait, in normal or jump mode, the auto and skip buttons are
    // released every frame.
    if (state != Scenario::ScenarioConductor::kSelect &&
        state != Scenario::ScenarioConductor::kSceneWait &&
        (mode == Scenario::ScenarioConductor::kNormal ||
         mode == Scenario::ScenarioConductor::kJump))
        ReleaseModeButtons();
    m_objectManager.Update();
    m_tipsBox.Update();
    if (m_eventGraphicClick.m_visible == 1) m_eventGraphicClick.Update();
    if (Objects::TextBox* box = GetCurrentTextBox()) box->Update();
    // The marker alone is a press that has not finished, so it is not dispatched. OnButton may
    // keep the name while the tip box is open, in which case it is tried again on the next update.
    if (!m_pendingButton.empty() && m_pendingButton != Objects::TextBox::kPendingMarker)
        OnButton(m_pendingButton);
    // The lines above run even while another screen covers the scene; the script, the camera and
    // achievements move only while this scene is current.
    if (!IsCurrentScene()) return;

    if (Variable::PlayData* play = Variable::PlayData::GetInstance()) {
        // A window change requested through play data is applied once and then cleared, so the
        // request is not applied again on the next update.
        std::string& requested = play->sceneStrings[kTextBoxNameKey];
        if (!requested.empty() && requested != m_currentTextBoxName)
            m_currentTextBoxName = requested;
        requested.clear();
    }
    m_conductor.Update();
    m_movableCamera.UpdateMove();
    m_movableCamera.UpdateZoom();
    if (GameData::AchievementManager* achievements = GameData::AchievementManager::GetInstance())
        achievements->Update();
}

void ScenarioScene::DrawScene(Platform::GpuDevice* device) {
    const auto drawLayer = [this](int index) {
        if (const Objects::ObjectManager::Layer* layer = m_objectManager.GetLayer(index))
            for (const auto& object : *layer)
                if (object->m_visible == 1) object->Draw();
    };
    // The world layers below the UI are drawn with the movable camera, and the UI and windows with
    // the fixed camera; the upper faces go back under the movable camera, and the top layer is
    // drawn last with the fixed camera.
    ApplyCamera(m_movableCamera, device);
    m_objectManager.DrawBelowUi();
    ApplyCamera(m_camera, device);
    drawLayer(Objects::ObjectManager::kUiLayer);
    if (Objects::TextBox* box = GetCurrentTextBox()) box->Draw();
    if (m_eventGraphicClick.m_visible == 1) m_eventGraphicClick.Draw();
    // The current script state draws above the windows and below the tips box.
    if (Scenario::IScenarioState* state = m_conductor.GetState(m_conductor.m_stateId))
        state->Draw(*this);
    m_tipsBox.Draw();
    ApplyCamera(m_movableCamera, device);
    m_objectManager.DrawUpperFaces();
    ApplyCamera(m_camera, device);
    drawLayer(Objects::ObjectManager::kLayerCount - 1);
    m_conductor.DrawModeIndicator();
    if (GameData::AchievementManager* achievements = GameData::AchievementManager::GetInstance())
        achievements->Draw();
}

void ScenarioScene::Suspend() {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    // Voice and sound effects pause, apart from the parry sounds, which keep playing over the
    // screen on top.
    sounds->PauseChannel(kVoiceChannel);
    sounds->PauseSeExcept(ParrySounds());
}

void ScenarioScene::Resume() {
    ResumePlay();
    const bool clickable = IsEventGraphicClickable();
    ShowClickWindow(clickable);
    // The id of the clickable picture comes back from play data, where SetClickableEventGraphic
    // stored it.
    if (clickable) m_eventGraphicId = Variable::PlayData::GetInstance()->clickableEventGraphic;
}

void ScenarioScene::ResumePlay() {
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        sounds->ResumeChannel(kVoiceChannel, true);
        sounds->ResumePausedSe();
    }
    if (Variable::Preference* preference = Variable::Preference::GetInstance())
        preference->allVoicesEnabled = 0;
    Variable::PlayData* play = Variable::PlayData::GetInstance();
    // A screen on top may have changed play data's if-result, so the conductor takes it back.
    if (play) m_conductor.m_ifResult = play->ifResult;
    EnableJumpButton();
}

// ---- Buttons and windows ---------------------------------------------------------------------

void ScenarioScene::OnButton(const std::string& buttonName) {
    // Held until the tip box has closed: the name stays for a later update.
    if (IsTipsBoxOpen()) return;
    if (buttonName == "tbU_QSAVE") {
        IO::SaveManager* saves = IO::SaveManager::GetInstance();
        ForgetSaveDataBusy();
        // A ring of quick saves emptied when the game ends: the notice claims no earlier save.
        if (!saves || !saves->QuickSave(*this)) TellSaveFailed(false);
    } else if (buttonName == kAutoButton) {
        ToggleAuto();
    } else if (buttonName == kSkipButton) {
        ToggleSkip();
    } else if (buttonName == kJumpButton) {
        const Variable::Preference* preference = Variable::Preference::GetInstance();
        // A jump starts only when the preference allows jumping; otherwise the press is consumed
        // and does nothing.
        if (preference && preference->jumpmode != 0) StartJump();
    } else if (buttonName == "tbD_SAVE") {
        // The picture of the play as it is now, before the screen covers it.
        if (IO::SaveManager* saves = IO::SaveManager::GetInstance()) saves->CreateThumbnail();
        if (auto* screen = dynamic_cast<SaveLoadScene*>(PushOver(*this, SaveLoadScene::kClassName)))
            screen->m_mode = SaveLoadScene::kSaveMode;
    } else if (buttonName == "tbD_LOAD") {
        if (auto* screen = dynamic_cast<SaveLoadScene*>(PushOver(*this, SaveLoadScene::kClassName)))
            screen->m_mode = SaveLoadScene::kLoadMode;
    } else if (buttonName == "tbU_QLOAD") {
        if (auto* screen =
                dynamic_cast<QuickLoadScene*>(PushOver(*this, QuickLoadScene::kClassName)))
            screen->m_background = CopyLastFrame();
    } else if (buttonName == "tbU_x") {
        CloseTextWindow();
    } else if (buttonName == kClickWindowButton) {
        OpenEventGraphicScene(*this);
    } else if (buttonName == "!_back") {
        Leave();
    } else {
        // Any other name is looked up in kScreenButtons; a name found in neither this chain nor
        // that table only consumes the input.
        for (const ScreenButton& screen : kScreenButtons)
            if (buttonName == screen.button) PushScreen(screen.className, screen.withBackdrop);
    }
    // The input is consumed and the name cleared for every button handled, so a single press acts
    // only once.
    ConsumeInput();
    m_pendingButton.clear();
}

void ScenarioScene::PushScreen(const std::string& className, bool withBackdrop) {
    Scene* screen = PushOver(*this, className);
    if (screen && withBackdrop) AddBackdrop(*screen);
}

void ScenarioScene::AddBackdrop(Scene& screen) {
    std::unique_ptr<Objects::Object> backdrop = CopyLastFrame();
    if (!backdrop) return;  // the screen opens over its own background
    backdrop->m_name = kBackdropName;
    // Ownership passes to the screen only when the manager accepts the object; otherwise the
    // unique_ptr frees it here.
    if (screen.m_objectManager.AddObject(backdrop.get(), 0)) backdrop.release();
}

void ScenarioScene::Leave() {
    SceneManager* scenes = SceneManager::GetInstance();
    if (!scenes) return;
    // Without a return scene, the play ends on a newly created title scene.
    Scene* next = m_returnScene ? m_returnScene : scenes->CreateScene("TitleScene");
    scenes->ReplaceScene(this, next);
}

Objects::TextBox* ScenarioScene::GetCurrentTextBox() const {
    const auto found = m_textBoxes.find(m_currentTextBoxName);
    return found != m_textBoxes.end() ? found->second.get() : nullptr;
}

std::string ScenarioScene::GetCurrentTextBoxName() const {
    const Objects::TextBox* box = GetCurrentTextBox();
    return box ? box->m_name : std::string();
}

void ScenarioScene::CloseTextWindow() {
    Objects::TextBox* box = GetCurrentTextBox();
    // Only a shown window that is visible and is not holding input starts to close.
    if (box && box->m_inputHeld == 0 && box->m_visible == 1 &&
        box->m_state == Objects::TextBox::kShown)
        box->ChangeState(Objects::TextBox::kClosing);
}

void ScenarioScene::ToggleTextWindow() {
    Objects::TextBox* box = GetCurrentTextBox();
    if (!box || box->m_inputHeld != 0 || box->m_visible != 1) return;
    // Only the settled shown and hidden states toggle, so a press during opening or closing is
    // ignored. The click window follows the text window.
    if (box->m_state == Objects::TextBox::kShown) {
        box->ChangeState(Objects::TextBox::kClosing);
        ShowClickWindow(false);
    } else if (box->m_state == Objects::TextBox::kHidden) {
        box->ChangeState(Objects::TextBox::kOpening);
        ShowClickWindow(IsEventGraphicClickable());
    }
}

void ScenarioScene::ReopenTextWindow() {
    Objects::TextBox* box = GetCurrentTextBox();
    // Reopening needs the window enabled and visible, free input and a hidden state.
    if (!box || m_windowEnabled == 0 || box->m_inputHeld != 0 || box->m_visible != 1 ||
        !IsInputAvailable() || box->m_state != Objects::TextBox::kHidden)
        return;
    box->ChangeState(Objects::TextBox::kOpening);
    ShowClickWindow(IsEventGraphicClickable());
    // The input that reopened the window is consumed, so it does not also advance the text.
    ConsumeInput();
}

void ScenarioScene::SetClickableEventGraphic(int id) {
    ShowClickWindow(true);
    // The window is forced fully opaque, in case an earlier fade left it transparent.
    m_eventGraphicClick.m_opacity = 255;
    m_eventGraphicId = id;
    if (Variable::PlayData* play = Variable::PlayData::GetInstance())
        play->clickableEventGraphic = id;
}

void ScenarioScene::SetUnclickableEventGraphic() {
    ShowClickWindow(false);
    if (Variable::PlayData* play = Variable::PlayData::GetInstance())
        play->clickableEventGraphic = kNoClickableEventGraphic;
}

bool ScenarioScene::IsEventGraphicClickable() {
    const Variable::PlayData* play = Variable::PlayData::GetInstance();
    // A picture is clickable only while a name is on show and the stored id is zero or more.
    return play && !play->eventGraphicName.empty() && play->clickableEventGraphic >= 0;
}

void ScenarioScene::ShowClickWindow(bool shown) {
    m_eventGraphicClick.m_visible = shown ? 1 : 0;
    if (shown) m_eventGraphicClick.m_opacity = 255;
}

void ScenarioScene::EnableJumpButton() {
    Objects::TextBox* box = GetCurrentTextBox();
    Controls::Button* jump = box ? box->FindButton(kJumpButton) : nullptr;
    if (!jump) return;
    const Variable::PlayData* play = Variable::PlayData::GetInstance();
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    // The button is enabled when play data is missing or jumpOff is not 1, and the preference
    // exists with a nonzero jumpmode.
    jump->m_enabled = (!play || play->jumpOff != 1) && preference && preference->jumpmode != 0;
}

// ---- Saves -----------------------------------------------------------------------------------

void ScenarioScene::ResetPlayState() {
    // The state in progress exits before the id is cleared, so its Exit still runs with the scene
    // it belongs to.
    if (Scenario::IScenarioState* state = m_conductor.GetState(m_conductor.m_stateId))
        state->Exit(*this);
    m_conductor.m_stateId = Scenario::ScenarioConductor::kNoState;
    for (auto& [name, box] : m_textBoxes) {
        box->Clear();
        box->ResetAutoButton();
        box->ResetSkipButton();
    }
    m_conductor.m_clearPending = 0;
    m_conductor.m_mode = Scenario::ScenarioConductor::kNormal;
}

bool ScenarioScene::CanResume(const std::string& scriptName) {
    IO::StdioFileMediator file;
    return Scenario::OpenScript(file, scriptName);
}

int ScenarioScene::GetResumeLine(const std::string& scriptName, int line) {
    // Lines count from zero, so a saved line of zero or less has no line before it and is returned
    // unchanged.
    if (line <= 0) return line;
    IO::StdioFileMediator file;
    if (!Scenario::OpenScript(file, scriptName)) return line;
    std::string text;
    for (int read = 0; read < line; ++read) {
        if (!file.ReadString(text)) return line;  // the script is shorter than the saved line
    }
    // When the line before the save is a voice tag, play resumes one line earlier, so the voice
    // plays again with its text.
    return text.starts_with("<voice") ? line - 1 : line;
}

bool ScenarioScene::IsPageTextLine(const std::string& scriptName, int line) {
    if (line < 0) return false;
    IO::StdioFileMediator file;
    if (!Scenario::OpenScript(file, scriptName)) return false;
    std::string text;
    for (int read = 0; read <= line; ++read) {
        if (!file.ReadString(text)) return false;
    }
    // "/" is never a second byte, so a byte search finds only real comment marks.
    if (const std::size_t comment = text.find("//"); comment != std::string::npos)
        text.resize(comment);
    std::vector<Scenario::Element> elements;
    Scenario::ElementParser().ParseLine(text, elements);
    bool letters = false;
    for (const Scenario::Element& element : elements) {
        // A page break or a window change on the line means it does not continue a page of text.
        if (Scenario::OpensPage(element.name) || element.name == "textbox") return false;
        const std::string value = element.name == "letter" ? element.GetAttribute("value") : "";
        // Only letters that carry some text count; a letter whose value is empty, "\n" or "\r"
        // does not make the line a text line.
        letters = letters || (!value.empty() && value != "\n" && value != "\r");
    }
    return letters;
}

void ScenarioScene::RecordResumePoint(int line) {
    if (IO::SaveManager* saves = IO::SaveManager::GetInstance())
        saves->RecordResumePoint(*this, line);
}

void ScenarioScene::ResumeFromPlayData() {
    // Saves keep no camera: the view starts from its default, whatever the save holds.
    m_movableCamera.Reset();
    // Applying the reset move and zoom right away puts the view at its default before the first
    // frame.
    m_movableCamera.UpdateMove();
    m_movableCamera.UpdateZoom();
    m_conductor.Stop();
    const Variable::PlayData* play = Variable::PlayData::GetInstance();
    if (!play) return;
    // When the save sits in the middle of a page of text, the window is opened again without
    // waiting for a line that opens one.
    if (IsPageTextLine(play->scriptName, play->scriptLine)) {
        // The window the save was made in; the next update makes it current.
        const auto saved = play->sceneStrings.find(kTextBoxNameKey);
        const auto found = m_textBoxes.find(
            saved != play->sceneStrings.end() && !saved->second.empty() ? saved->second
                                                                        : m_currentTextBoxName);
        // The saved window name is used when it is present and not empty; otherwise the current
        // one is used. A name with no window opens nothing.
        Objects::TextBox* box = found != m_textBoxes.end() ? found->second.get() : nullptr;
        // A window that is already shown or opening is left as it is.
        if (box && box->m_state != Objects::TextBox::kShown &&
            box->m_state != Objects::TextBox::kOpening)
            box->ChangeState(Objects::TextBox::kOpening);
        // No line opens the page: its read mark is the opening line before it, as in play.
        Scenario::AlreadyReadTextManager* marks = Scenario::AlreadyReadTextManager::GetInstance();
        if (box) box->m_line = marks ? marks->FindPageLine(play->scriptName, play->scriptLine) : -1;
    }
    // This is the line the conductor starts at, which can be one before the saved line when that
    // line is a voice.
    const int line = GetResumeLine(play->scriptName, play->scriptLine);
    // What is written beside the voice ran before the save.
    if (m_conductor.StartAt(play->scriptName, line) && line != play->scriptLine)
        m_conductor.ReplayOnlyVoiceOf(line);
    // A save made in a true branch keeps that branch's "else" from running.
    m_conductor.m_ifResult = play->ifResult;
}

}  // namespace Scenes
