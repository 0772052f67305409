/*
 * Runs the title screen. Initialize resets the play state, loads the layout and binds its buttons
 * to target scenes and system voice types, and it disables the extras button until some ending
 * variable is above 0. A press plays that button's check-mark animation once and holds the scene
 * in kPressed until the animation ends; OpenTarget then replaces the title with name entry or
 * pushes the other screen above it. When the title stays idle longer than kIdleMs and an opening
 * movie is set, the movie replaces the title and later brings a new title back. Resume plays a
 * greeting voice and saves the system variables.
 */
#include "scenes/game/TitleScene.h"

#include <cstdio>
#include <iterator>
#include <utility>
#include <vector>

#include "audio/SoundManager.h"
#include "controls/Accessory.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "io/SaveManager.h"
#include "objects/LayoutLoader.h"
#include "platform/clock.h"
#include "scenario/HistoryManager.h"
#include "scenes/MovieScene.h"
#include "scenes/SaveLoadScene.h"
#include "scenes/SceneManager.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "utility/Random.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"
#include "variable/VariableManager.h"

namespace Scenes {
namespace {

// The scene class is registered while statics are initialized, before any scene is created by
// name.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(TitleScene::kClassName, [] { return std::make_unique<TitleScene>(); });

constexpr int kMusicChannel = 0;
constexpr int kEffectChannel = 1;
// The voice channel number is the same one the voice room plays its lines on.
constexpr int kVoiceChannel = 2;
// This names the system string whose value becomes the new play's first name.
constexpr const char* kLastFirstName = "lastfirstname";

// The buttons in check-mark order: the n-th shows "title_check_n".
constexpr const char* kButtonOrder[] = {TitleScene::kStartButton, TitleScene::kLoadButton,
                                        TitleScene::kSpecialButton, TitleScene::kConfigButton,
                                        TitleScene::kGameEndButton};
// There are five check marks, one for each button in kButtonOrder.
constexpr int kCheckMarkCount = static_cast<int>(std::size(kButtonOrder));

}  // namespace

// Prepares a fresh play. It deletes the quick saves and zeroes the last quick save id, empties the
// history, stops sound effects and re-initializes the variables from the game database. Each step
// is skipped when its manager is missing.
void TitleScene::ResetPlay() {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    Variable::PlayData* play = Variable::PlayData::GetInstance();
    if (IO::SaveManager* saves = IO::SaveManager::GetInstance(); saves && databases)
        saves->DeleteQuickSaves(databases->m_saveData);
    if (Variable::Preference* preference = Variable::Preference::GetInstance())
        preference->lastquicksaveid = 0;
    // Emptying the history deletes its backlog snapshots and restarts their ids.
    if (Scenario::HistoryManager* history = Scenario::HistoryManager::GetInstance())
        history->Clear();
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->UnloadChannel(kEffectChannel);
    Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
    if (variables && databases) variables->Initialize(databases->m_gameData);
    if (!play) return;
    play->inSelectItem = 0;
    play->jumpOff = 0;
    const Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    // Without a system variable manager, the first name becomes empty.
    play->firstName = system ? system->GetString(kLastFirstName) : std::string();
}

// The layout stays transparent while its buttons are bound and the marks are hidden, and becomes
// opaque only at the end.
void TitleScene::Initialize() {
    ResetPlay();
    Scene::Initialize();
    Objects::LayoutLoader().Load(kLayoutName, m_layout);
    m_layout.m_visible = 1;
    m_layout.m_opacity = 0;
    BindButtons();
    if (!QueryEndingFlags()) {
        if (auto* extras = dynamic_cast<Controls::Button*>(m_layout.FindPart(kSpecialButton)))
            extras->m_enabled = 0;
    }
    // Resume ran before the layout was loaded.
    for (int n = 1; n <= kCheckMarkCount; ++n)
        if (Controls::Accessory* mark = FindCheckMark(n)) mark->m_visible = 0;
    m_layout.m_opacity = 255;
}

void TitleScene::BindButtons() {
    // Maps each button name to the scene it opens and the system voice type played when it opens.
    // The game end button has no row; OpenTarget handles it by name.
    m_targets = {{kStartButton, {kNameEntryScene, 2}},
                 {kLoadButton, {kSaveLoadScene, 3}},
                 {kConfigButton, {"ConfigScene", 4}},
                 {kSpecialButton, {"SpecialMenuScene", 5}}};
    for (const auto& part : m_layout.GetParts()) {
        auto* button = dynamic_cast<Controls::Button*>(part.get());
        // Only buttons with a target, plus the game end button, get enlarge mode and the click
        // handler; other buttons in the layout are left untouched.
        if (!button || (!m_targets.contains(button->m_name) && button->m_name != kGameEndButton))
            continue;
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick,
                           Controls::MakeHandler(this, &TitleScene::OnButton));
    }
}

void TitleScene::Finalize() {
    // The pressed check mark and the target table are forgotten when the scene closes.
    m_pressedAccessory = nullptr;
    Scene::Finalize();
    m_targets.clear();
}

// Runs when the title comes back into view. It stops any playing voice, plays the greeting,
// restarts the idle timer and saves the system variables to the save database. It also sets every
// voice to enabled and hides the check marks left from the last press.
void TitleScene::Resume() {
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->UnloadChannel(kVoiceChannel);
    LoadSystemVoices();
    PlaySystemVoice(kGreetingVoice);
    m_idleStart = Platform::GetMilliseconds();
    m_state = kIdle;
    auto* system = Variable::SystemVariableManager::GetInstance();
    if (IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance(); system && databases)
        system->Save(databases->m_saveData);
    if (Variable::PlayData* play = Variable::PlayData::GetInstance()) play->jumpOff = 0;
    if (Variable::Preference* preference = Variable::Preference::GetInstance())
        preference->allVoicesEnabled = 1;
    for (int n = 1; n <= kCheckMarkCount; ++n)
        if (Controls::Accessory* mark = FindCheckMark(n)) mark->m_visible = 0;
}

Controls::Accessory* TitleScene::FindCheckMark(int index) const {
    char name[32];
    std::snprintf(name, sizeof name, kCheckFormat, index);
    // Returns null when the part is missing or is not an Accessory.
    return dynamic_cast<Controls::Accessory*>(m_layout.FindPart(name));
}

// Records the press and restarts the matching check mark's animation to play once. If there is no
// mark or no animation, m_pressedAccessory stays null, so the next Update opens the target at
// once.
void TitleScene::OnButton(Controls::Control* sender) {
    if (!sender) return;
    m_pressedAccessory = nullptr;
    for (int n = 1; n <= kCheckMarkCount; ++n) {
        if (sender->m_name != kButtonOrder[n - 1]) continue;
        Controls::Accessory* mark = FindCheckMark(n);
        Objects::Animation* animation = mark ? mark->GetPart(0) : nullptr;
        if (!animation) break;
        mark->m_visible = 1;
        animation->Restart();
        animation->m_playMode = Objects::Animation::kOnce;
        m_pressedAccessory = mark;
        break;
    }
    m_pressedButton = sender->m_name;
    m_idleStart = Platform::GetMilliseconds();
    // In kPressed, OnLeftButtonUp ignores clicks, so a second button cannot be pressed while the
    // animation runs.
    m_state = kPressed;
}

void TitleScene::Update() {
    m_layout.Update();
    if (m_state == kPressed) {
        // Without its check mark a button goes on at once rather than never.
        if (!m_pressedButton.empty() && (!m_pressedAccessory || !m_pressedAccessory->IsAnimating()))
            OpenTarget();
        return;
    }
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // The idle movie starts only when more than kIdleMs has passed since the last press or resume
    // and the settings name an opening movie.
    if (Platform::GetMilliseconds() - m_idleStart > kIdleMs && settings &&
        !settings->m_systemSetting.openingMovieName.empty())
        StartIdleMovie();
}

void TitleScene::OpenTarget() {
    // The pressed name is emptied here, so Update calls OpenTarget only once for each press.
    const std::string pressed = std::exchange(m_pressedButton, {});
    m_pressedAccessory = nullptr;
    if (pressed == kGameEndButton) {
        // Stays pressed: declining rebuilds the title, agreeing closes the game.
        ConfirmQuit(nullptr);
        return;
    }
    // From here on the title takes clicks again, even when the target cannot be opened.
    m_state = kIdle;
    const auto target = m_targets.find(pressed);
    SceneManager* scenes = SceneManager::GetInstance();
    if (target == m_targets.end() || !scenes) return;
    const Target& row = target->second;
    Scene* next = scenes->CreateScene(row.sceneClass);
    if (!next) {
        // The press is used up without a voice, and the title stays.
        Debug::DebugManager::Log("title: the screen " + row.sceneClass + " is missing\n");
        return;
    }
    PlaySystemVoice(row.voiceType);
    // The save screen opens for saving unless told otherwise; from the title it loads.
    if (auto* saveLoad = dynamic_cast<SaveLoadScene*>(next)) saveLoad->m_mode = SaveLoadScene::kLoadMode;
    // Name entry replaces the title; every other target is pushed above the title, which stays
    // below it.
    if (row.sceneClass == kNameEntryScene)
        scenes->ReplaceScene(this, next);
    else
        scenes->PushScene(next, this);
}

void TitleScene::StartIdleMovie() {
    SceneManager* scenes = SceneManager::GetInstance();
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    if (!scenes || !settings) return;
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->FadeOutChannel(kMusicChannel, kIdleMusicFadeMs);
    auto* movie = dynamic_cast<MovieScene*>(scenes->CreateScene(MovieScene::kClassName));
    if (!movie) {
        m_idleStart = Platform::GetMilliseconds();  // asked again only after another idle spell
        return;
    }
    movie->m_movieName = settings->m_systemSetting.openingMovieName;
    // When the movie finishes, it goes to a new TitleScene.
    movie->m_nextScene = kClassName;
    scenes->ReplaceScene(this, movie);
}

void TitleScene::DrawScene(Platform::GpuDevice* device) {
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    // Scene objects are drawn after the layout, so they appear above it.
    m_objectManager.Draw();
}

void TitleScene::OnLeftButtonUp(const Input::Point& position) {
    if (m_state == kIdle) Scene::OnLeftButtonUp(position);
}

void TitleScene::LoadSystemVoices() {
    // The voice table is read only once for each scene.
    if (!m_voices.empty()) return;
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!databases) return;
    const auto query = databases->m_gameData.Prepare("SELECT type, voice FROM systemvoice");
    while (query && query->Step()) {
        std::string voice;
        query->ColumnText(1, voice);
        // One type can hold several voices; each row adds another entry to m_voices.
        m_voices.emplace(query->ColumnInt(0), std::move(voice));
    }
}

void TitleScene::PlaySystemVoice(int type) {
    LoadSystemVoices();  // a first scene is never resumed
    const auto [first, last] = m_voices.equal_range(type);
    const auto count = static_cast<int>(std::distance(first, last));
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (count == 0 || !sounds) return;
    // One voice of the type is picked with RandomBelow(count). With three greeting voices, count
    // is 3 and the pick comes from those three.
    const std::string& voice = std::next(first, Utility::RandomBelow(count))->second;
    sounds->UnloadChannel(kVoiceChannel);
    sounds->Load(voice, kVoiceChannel, false, true);
    sounds->Play(voice, false);
    // This records the voice last started on the voice channel.
    m_currentVoice = voice;
}

bool TitleScene::QueryEndingFlags() {
    const Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    if (!system) return false;
    for (const auto& [name, value] : system->intVariables.values)
        if (name.starts_with(kEndingPrefix) && value > 0) return true;
    return false;
}

}  // namespace Scenes
