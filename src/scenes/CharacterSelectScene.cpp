/*
 * Shows the character select layout with its music. Initialize gives each panel button a polygon
 * hit area and a click handler. OnCharacterButton reads the panel number back from the button's
 * name, stores it in the route variable and fills the fade list. Update then lowers the opacity of
 * those parts each frame and calls Back once it reaches 0. m_fading and m_fadeOpacity are the
 * state shared between the click handler and Update.
 */
#include "scenes/CharacterSelectScene.h"

#include <cstdio>
#include <memory>

#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "controls/PolygonRegion.h"
#include "input/MouseDecorater.h"
#include "objects/LayoutLoader.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "variable/VariableManager.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered = RegisterSceneClass(
    CharacterSelectScene::kClassName, [] { return std::make_unique<CharacterSelectScene>(); });

constexpr int kMusicChannel = 0;
constexpr int kEffectChannel = 1;
// These always fade, together with every panel that was not chosen.
constexpr const char* kBackgrounds[] = {"character_bg_00", "character_bg_01"};

// Each panel's hit polygon in screen pixels, panel 1 first.
constexpr Input::Point kPanels[CharacterSelectScene::kPanelCount][4] = {
    {{11, 56}, {177, 56}, {177, 560}, {11, 560}},
    {{186, 56}, {343, 56}, {343, 560}, {186, 560}},
    {{352, 56}, {506, 56}, {506, 560}, {352, 560}},
    {{518, 56}, {671, 56}, {671, 560}, {518, 560}},
    {{681, 56}, {836, 56}, {836, 560}, {681, 560}},
    {{846, 56}, {1011, 56}, {1011, 560}, {846, 560}},
};

}  // namespace

// Panel 3 gives "character_select_ch3". OnCharacterButton's sscanf pattern reads the number back
// from this exact form.
std::string CharacterSelectScene::PanelName(int panel) {
    return "character_select_ch" + std::to_string(panel);
}

void CharacterSelectScene::Initialize() {
    SetDefaultView();
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        sounds->Load(kMusic, kMusicChannel, false, true);
        sounds->Play(kMusic, true);
    }
    Objects::LayoutLoader().Load(kLayout, m_layout);
    m_layout.m_opacity = 255;
    m_layout.m_visible = 1;
    BindSystemButtons();
    // The panels are numbered from 1, so panel n takes row n - 1 of kPanels.
    for (int panel = 1; panel <= kPanelCount; ++panel) {
        auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(PanelName(panel)));
        // A missing panel cannot be chosen.
        if (!button) continue;
        // The polygon replaces the button's own hit area, so the clickable shape is the screen
        // rectangle given in kPanels.
        button->m_hitRegion = std::make_unique<Controls::PolygonRegion>(kPanels[panel - 1], 4);
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick,
                           Controls::MakeHandler(this, &CharacterSelectScene::OnCharacterButton));
    }
}

void CharacterSelectScene::OnCharacterButton(Controls::Control* sender) {
    int chosen = 0;
    // A sender whose name does not match the pattern is ignored. For example,
    // "character_select_ch4" gives chosen = 4.
    if (!sender || std::sscanf(sender->m_name.c_str(), "character_select_ch%d", &chosen) != 1)
        return;
    Input::MouseDecorater::Request(Input::MouseDecorater::Arrow);
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        sounds->FadeOut(kMusic, kMusicFadeMs);
        sounds->Load(kChosenSound, kEffectChannel, false, true);
        sounds->Play(kChosenSound, false);
    }
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // The route variable is written only when both the variables and the settings exist; the fade
    // still runs either way.
    if (Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
        variables && settings)
        variables->SetInt(settings->m_systemSetting.routeFlagName, chosen);
    // assign replaces anything left from an earlier click before the unchosen panels are appended.
    m_fadeList.assign(std::begin(kBackgrounds), std::end(kBackgrounds));
    for (int panel = 1; panel <= kPanelCount; ++panel)
        if (panel != chosen) m_fadeList.push_back(PanelName(panel));
    if (auto* button = dynamic_cast<Controls::Button*>(sender)) {
        // The chosen button is disabled and held, so it cannot be clicked again while the fade
        // runs.
        button->m_enabled = 0;
        button->m_held = 1;
    }
    // Starts the fade; the next Update begins to lower the opacity.
    m_fading = 1;
}

void CharacterSelectScene::Update() {
    Scene::Update();
    if (m_fading == 0) return;
    // A step of 5 from 255 reaches 0 in 51 frames, and the comparison keeps the value from going
    // below 0.
    m_fadeOpacity = m_fadeOpacity <= kFadeStep ? 0 : m_fadeOpacity - kFadeStep;
    // Parts are looked up by name each frame, and names missing from the layout are skipped.
    for (const std::string& name : m_fadeList) {
        if (Objects::Object* part = m_layout.FindPart(name)) {
            part->m_keepOwnOpacity = 1;
            part->m_opacity = m_fadeOpacity;
        }
    }
    if (m_fadeOpacity > 0) return;
    // m_fading is cleared before Back, so a later Update cannot call Back a second time.
    m_fading = 0;
    Back(nullptr);
}

}  // namespace Scenes
