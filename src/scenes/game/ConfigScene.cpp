/*
 * Runs the options screen. Initialize loads the "Config" layout, swaps the leaning labels and
 * option buttons for polygon region buttons, and binds ten option groups, one voice group per used
 * character and three volume sliders. LoadFromPreference copies each control from its Preference
 * field through member pointers. CollectSelections flattens the controls into one vector in a
 * fixed order, and two snapshots of it decide what happens next: m_initialSelections decides
 * whether leaving asks the save question, and m_storedSelections decides whether Finalize stores
 * again. ApplyAndSave writes the controls back and stores them. Dialog answers go through
 * OnDialogResult, and Leave finishes the move that was asked for.
 */
#include "scenes/game/ConfigScene.h"

#include "app/MainFrame.h"
#include "app/TesselApp.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "input/InputManager.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "objects/RegionButtonReplacement.h"
#include "scenario/AlreadyReadTextManager.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace Scenes {
namespace {

// The initialiser runs during static initialisation, and the bool only gives it something to
// initialise. It maps the class name to a factory that makes a fresh ConfigScene.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(ConfigScene::kClassName, [] { return std::make_unique<ConfigScene>(); });

using Variable::Preference;

// One option group: its buttons (option 0 first) and the field it sets. A switch stores 1
// when option 0 ("on") is held, the others store the held index.
struct OptionGroupSpec {
    // Option names in index order; a group's held index is the position of its button in this
    // list.
    std::vector<std::string> buttons;
    // Pointer to the int member of Preference that this group reads and writes.
    int Preference::*field;
    // For the jump group, holding "config_on_jump" (index 0) stores 1 and holding
    // "config_off_jump" (index 1) stores 0.
    bool isSwitch;
};

// The entries must stay in OptionGroup enum order, because m_groups[kFull], m_groups[kCursor] and
// the rest index this same array; for example, kFull is 5 and entry 5 is the full-screen pair.
const std::array<OptionGroupSpec, ConfigScene::kOptionGroupCount>& OptionGroups() {
    static const std::array<OptionGroupSpec, ConfigScene::kOptionGroupCount> groups = {{
        {{"config_message_all", "config_message_fast", "config_message_normal",
          "config_message_slow"},
         &Preference::messagespeed,
         false},
        {{"config_auto_fast", "config_auto_normal", "config_auto_slow"},
         &Preference::automodespeed,
         false},
        {{"config_skip_read", "config_skip_all"}, &Preference::skipmode, false},
        {{"config_on_jump", "config_off_jump"}, &Preference::jumpmode, true},
        {{"config_on_stop", "config_off_stop"}, &Preference::selectstop, true},
        {{"config_on_full", "config_off_full"}, &Preference::fullscreen, true},
        {{"config_on_heroine", "config_off_heroine"}, &Preference::heroinefacevisible, true},
        {{"config_on_cursor", "config_off_cursor"}, &Preference::cursorautomode, true},
        {{"config_on_design", "config_off_design"}, &Preference::designcursor, true},
        {{"config_on_screen", "config_off_screen"}, &Preference::screenfade, true},
    }};
    return groups;
}

// Parallel to kLevelFields and indexed by the Level enum: kBgm (0) pairs "config_BGM_" with
// bgmvolume.
constexpr const char* kLevelPrefixes[ConfigScene::kLevelCount] = {"config_BGM_", "config_SE_",
                                                                  "config_VOICE_"};
constexpr int Preference::*kLevelFields[ConfigScene::kLevelCount] = {
    &Preference::bgmvolume, &Preference::sevolume, &Preference::voicevolume};

// The option buttons' hit areas, in screen pixels: the pictures lean, the boxes would not.
struct Polygon {
    const char* name;
    Input::Point points[4];
};
// Each name must match a layout part, or ReplaceWithRegionButton has nothing to replace. Every
// shape has four corners.
constexpr Polygon kOptionPolygons[] = {
    {"config_message_all", {{277, 132}, {313, 132}, {313, 149}, {277, 149}}},
    {"config_message_fast", {{326, 134}, {361, 134}, {361, 151}, {326, 151}}},
    {"config_message_normal", {{378, 137}, {411, 137}, {411, 154}, {378, 154}}},
    {"config_message_slow", {{428, 140}, {460, 140}, {460, 157}, {428, 157}}},
    {"config_auto_fast", {{301, 158}, {334, 158}, {334, 175}, {301, 175}}},
    {"config_auto_normal", {{352, 159}, {385, 159}, {385, 178}, {352, 178}}},
    {"config_auto_slow", {{402, 163}, {434, 163}, {434, 180}, {402, 180}}},
    {"config_skip_read", {{317, 182}, {351, 182}, {351, 198}, {317, 198}}},
    {"config_skip_all", {{380, 184}, {411, 184}, {411, 200}, {380, 200}}},
    {"config_on_jump", {{318, 206}, {346, 206}, {346, 222}, {318, 222}}},
    {"config_off_jump", {{376, 208}, {411, 208}, {411, 226}, {376, 226}}},
    {"config_on_stop", {{318, 229}, {346, 229}, {346, 245}, {318, 245}}},
    {"config_off_stop", {{376, 231}, {412, 231}, {412, 248}, {376, 248}}},
    {"config_on_full", {{316, 252}, {344, 252}, {344, 268}, {316, 268}}},
    {"config_off_full", {{374, 255}, {410, 255}, {410, 271}, {374, 271}}},
    {"config_on_heroine", {{314, 276}, {342, 276}, {342, 292}, {314, 292}}},
    {"config_off_heroine", {{372, 278}, {408, 278}, {408, 296}, {372, 296}}},
    {"config_on_cursor", {{314, 300}, {342, 300}, {342, 316}, {316, 316}}},
    {"config_off_cursor", {{372, 302}, {408, 302}, {408, 319}, {372, 319}}},
    {"config_on_design", {{312, 323}, {340, 323}, {340, 339}, {312, 339}}},
    {"config_off_design", {{370, 325}, {407, 325}, {407, 343}, {370, 343}}},
    {"config_on_screen", {{311, 347}, {339, 347}, {339, 363}, {311, 363}}},
    {"config_off_screen", {{368, 349}, {406, 349}, {406, 366}, {368, 366}}},
};

// The help labels 1 to 10 run along the leaning rows; 11 and 12 keep their boxes.
constexpr Input::Point kLabelPolygons[10][4] = {
    {{65, 123}, {475, 146}, {474, 160}, {65, 138}}, {{63, 146}, {473, 169}, {472, 183}, {63, 161}},
    {{62, 169}, {472, 192}, {471, 206}, {62, 184}}, {{60, 193}, {470, 216}, {469, 230}, {60, 208}},
    {{60, 217}, {470, 240}, {469, 254}, {60, 232}}, {{58, 239}, {468, 262}, {467, 276}, {58, 254}},
    {{56, 263}, {466, 286}, {465, 300}, {56, 278}}, {{56, 287}, {466, 310}, {465, 324}, {56, 302}},
    {{54, 310}, {464, 333}, {463, 347}, {54, 325}}, {{53, 334}, {463, 357}, {462, 371}, {53, 349}},
};

// The board whose source rectangle shows one help caption at a time.
constexpr const char* kHelpBoard = "textbox";
// Caption i starts at kHelpCaptionTop + kHelpCaptionPitch * (i - 1); label 3 reads from y = 60 +
// 32 * 2 = 124.
constexpr int kHelpCaptionTop = 60;
constexpr int kHelpCaptionPitch = 32;
// Number of character name rows checked each frame, independent of m_characterCount.
constexpr int kCharacterRows = 7;

std::string LabelName(int i) { return Utility::AppendTwoDigits("config_menu", i); }

std::string VoiceButton(const char* onOff, int n) {
    return Utility::FormatNameNumber(std::string("config_voice_") + onOff, n);
}

// Takes the 1-based voice row number and returns null outside 1..size. A configured character with
// no stored voice entry therefore shows as off and is skipped when storing.
Preference::CharacterVoice* VoiceEntry(Preference& preference, int n) {
    if (n < 1 || static_cast<std::size_t>(n) > preference.characterVoices.size()) return nullptr;
    return preference.characterVoices[n - 1].get();
}

// The settings' text as a question, or as a notice when `notice` is set.
void AskWith(const char* id, std::string Setting::DialogueSetting::Messages::*text,
             bool notice = false) {
    // Without the scene manager or the settings, no dialog appears, so OnDialogResult is never
    // called for that id.
    SceneManager* scenes = SceneManager::GetInstance();
    const auto* settings = Setting::SettingManager::GetInstance();
    if (!scenes || !settings) return;
    // Reads the chosen message out of the dialogue settings through the member pointer.
    const std::string& shown = settings->m_dialogueSetting.messages.*text;
    if (notice)
        scenes->ShowNotice(id, shown);
    else
        scenes->ShowDialog(id, shown);
}

// Does nothing when there is no Preference instance.
void ApplyVolumes() {
    if (const Preference* preference = Preference::GetInstance()) preference->ApplyVolumes();
}

}  // namespace

// ---- Life cycle ------------------------------------------------------------------------------

void ConfigScene::Initialize() {
    // The base class sets up first; the layout is then forced opaque and visible whatever the
    // layout file says.
    Scene::Initialize();
    Objects::LayoutLoader().Load("Config", m_layout);
    m_layout.m_opacity = 255;
    m_layout.m_visible = 1;

    const auto* settings = Setting::SettingManager::GetInstance();
    // Out-of-range counts are logged and clamped: 15 becomes 12, and -3 becomes 0.
    m_characterCount = settings ? settings->m_configSetting.characterCount : 0;
    if (m_characterCount > kMaxCharacters || m_characterCount < 0) {
        Debug::DebugManager::Log("Config characterCount " + std::to_string(m_characterCount) +
                                 " out of 0.." + std::to_string(kMaxCharacters) + "\n");
        m_characterCount = m_characterCount < 0 ? 0 : kMaxCharacters;
    }
    // Clicking a character's row toggles that character's voice switch; see OnVoiceToggle.
    for (int n = 1; n <= m_characterCount; ++n) {
        if (auto* chara = dynamic_cast<Controls::Button*>(
                m_layout.FindPart(Utility::AppendTwoDigits("config_chara", n))))
            chara->AddHandler(Controls::EventClick,
                              Controls::MakeHandler(this, &ConfigScene::OnVoiceToggle));
    }
    if (auto* reset = dynamic_cast<Controls::Button*>(m_layout.FindPart("config_reset"))) {
        // The reset button only asks a question here; the reset itself happens in OnDialogResult.
        reset->m_mode = Controls::Button::kEnlargeMode;
        reset->AddHandler(Controls::EventClick,
                          Controls::MakeHandler(this, &ConfigScene::OnResetButton));
    }
    // The order matters. The groups bind to buttons by name, so the region buttons must replace
    // the originals first. The snapshot is taken after LoadFromPreference, so it holds the stored
    // options.
    ReplaceLabelsAndOptions();
    BindSystemButtons();
    CreateSelectGroups();
    CreateVolumeButtons();
    LoadFromPreference();
    m_initialSelections = CollectSelections();
}

void ConfigScene::ReplaceLabelsAndOptions() {
    for (int i = 1; i <= kLabelCount; ++i) {
        const std::string name = LabelName(i);
        // Only labels 1 to 10 get polygons. All twelve become hover-only, so they feed the help
        // caption and do not act as clicks.
        if (i <= 10) Utility::ReplaceWithRegionButton(m_layout, name, kLabelPolygons[i - 1], 4);
        if (auto* label = dynamic_cast<Controls::Button*>(m_layout.FindPart(name)))
            label->m_hoverOnly = 1;
    }
    for (const Polygon& option : kOptionPolygons)
        Utility::ReplaceWithRegionButton(m_layout, option.name, option.points, 4);
}

void ConfigScene::CreateSelectGroups() {
    // Groups not given a handler below change nothing until the screen stores.
    for (int g = 0; g < kOptionGroupCount; ++g)
        m_groups[g].Bind(m_layout, OptionGroups()[g].buttons);
    // Full screen also reapplies the volumes after storing.
    m_groups[kFull].AddHandler(Controls::EventValueChanged,
                               Controls::MakeHandler(this, &ConfigScene::OnApplyWithVolumes));
    for (int g : {kCursor, kDesign})
        m_groups[g].AddHandler(Controls::EventValueChanged,
                               Controls::MakeHandler(this, &ConfigScene::OnApply));
    // Only the rows of used characters are bound; the remaining voice groups stay empty.
    for (int n = 1; n <= m_characterCount; ++n)
        m_voiceGroups[n - 1].Bind(m_layout, {VoiceButton("on", n), VoiceButton("off", n)});
}

void ConfigScene::CreateVolumeButtons() {
    for (int l = 0; l < kLevelCount; ++l) {
        // Step names are numbered from 1, so step 0 binds to "config_BGM_1".
        std::array<std::string, Controls::VolumeSlider::kSteps> names;
        for (int step = 0; step < Controls::VolumeSlider::kSteps; ++step)
            names[step] = Utility::FormatNameNumber(kLevelPrefixes[l], step + 1);
        m_levels[l].Bind(m_layout, names);
    }
    // The voice level is heard with the next voice; music and effects at once.
    for (int l : {kBgm, kSe})
        m_levels[l].AddHandler(Controls::EventValueChanged,
                               Controls::MakeHandler(this, &ConfigScene::OnApplyWithVolumes));
}

void ConfigScene::Finalize() {
    // m_storedSelections starts empty and a collected vector has at least 13 entries, so this
    // stores unless ApplyAndSave succeeded with exactly these selections or the failure path
    // recorded them.
    if (CollectSelections() != m_storedSelections) ApplyAndSave();
    // The controls are finalised before the base scene.
    for (auto& group : m_groups) group.Finalize();
    for (auto& group : m_voiceGroups) group.Finalize();
    for (auto& level : m_levels) level.Finalize();
    Scene::Finalize();
}

// ---- Options and controls --------------------------------------------------------------------

void ConfigScene::LoadFromPreference() {
    Preference* preference = Preference::GetInstance();
    if (!preference) return;
    for (int g = 0; g < kOptionGroupCount; ++g) {
        const OptionGroupSpec& spec = OptionGroups()[g];
        const int value = preference->*spec.field;
        // Switches invert the stored value (fullscreen 1 selects option 0, "on"); other groups
        // select the value as an index, so messagespeed 2 selects "config_message_normal".
        m_groups[g].Select(spec.isSwitch ? (value != 0 ? 0 : 1) : value);
    }
    for (int n = 1; n <= m_characterCount; ++n) {
        const Preference::CharacterVoice* voice = VoiceEntry(*preference, n);
        // A missing voice entry, or one with play 0, shows as "off".
        m_voiceGroups[n - 1].Select(voice && voice->play != 0 ? 0 : 1);
    }
    for (int l = 0; l < kLevelCount; ++l)
        if (const int level = preference->*kLevelFields[l]; level >= 0) m_levels[l].SetLevel(level);
}

std::vector<int> ConfigScene::CollectSelections() const {
    std::vector<int> selections;
    // RestoreSelections reads the vector back in this same order, so the two must change together.
    for (const auto& group : m_groups) selections.push_back(group.GetSelected());
    for (int n = 1; n <= m_characterCount; ++n)
        selections.push_back(m_voiceGroups[n - 1].GetSelected());
    for (const auto& level : m_levels) selections.push_back(level.m_level);
    return selections;
}

// Compares with the options as they were when the screen opened, not with the last store, so
// options already applied on click still count as changes.
bool ConfigScene::HasChanges() const { return CollectSelections() != m_initialSelections; }

void ConfigScene::RestoreSelections() {
    // If the counts disagree, nothing is restored and the indices below never run past the end.
    if (m_initialSelections.size() != CollectSelections().size()) return;
    std::size_t k = 0;
    for (auto& group : m_groups) group.Select(m_initialSelections[k++]);
    for (int n = 1; n <= m_characterCount; ++n)
        m_voiceGroups[n - 1].Select(m_initialSelections[k++]);
    for (auto& level : m_levels) level.SetLevel(m_initialSelections[k++]);
}

bool ConfigScene::ApplyAndSave() {
    Preference* preference = Preference::GetInstance();
    if (!preference) return false;
    for (int g = 0; g < kOptionGroupCount; ++g) {
        const OptionGroupSpec& spec = OptionGroups()[g];
        const int held = m_groups[g].GetSelected();
        // A group without buttons holds nothing; its option keeps the stored value.
        if (held < 0) continue;
        // The inverse of the mapping in LoadFromPreference: held 0 stores 1, held 1 stores 0.
        preference->*spec.field = spec.isSwitch ? (held == 0 ? 1 : 0) : held;
    }
    for (int n = 1; n <= m_characterCount; ++n) {
        const int held = m_voiceGroups[n - 1].GetSelected();
        if (Preference::CharacterVoice* voice = VoiceEntry(*preference, n); voice && held >= 0)
            voice->play = held == 0 ? 1 : 0;
    }
    // Levels are copied unconditionally, including the voice level, which has no click handler.
    for (int l = 0; l < kLevelCount; ++l) preference->*kLevelFields[l] = m_levels[l].m_level;

    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!databases) return false;
    // Each store is tried whatever became of the others.
    const bool options = preference->Save(databases->m_saveData);
    const bool voices = preference->SaveCharacterVoices(databases->m_saveData);
    // Stays true when there is no read-mark manager, so its absence does not fail the store.
    bool marks = true;
    if (Scenario::AlreadyReadTextManager* read = Scenario::AlreadyReadTextManager::GetInstance()) {
        marks = read->Save(databases->m_saveData);
        if (!marks) Debug::DebugManager::Log("alreadyreaddata save error\n");
    }
    // The snapshot is updated only when all three stores succeed, so any failure leaves Finalize
    // to try again.
    if (!options || !voices || !marks) return false;
    m_storedSelections = CollectSelections();
    return true;
}

// ---- Handlers --------------------------------------------------------------------------------

void ConfigScene::OnApply(Controls::Control*) { ApplyAndSave(); }

// Used for full screen, music and effects, which must be heard or seen at once.
void ConfigScene::OnApplyWithVolumes(Controls::Control*) {
    ApplyAndSave();
    ApplyVolumes();
}

void ConfigScene::OnVoiceToggle(Controls::Control* sender) {
    const auto* button = dynamic_cast<const Controls::Button*>(sender);
    // The row number is read from the button name. Outside 1..m_characterCount the click is
    // ignored.
    const int n = button ? Utility::ReadNameNumber(button->m_name, "config_chara") : -1;
    if (n < 1 || n > m_characterCount) return;
    Controls::MultiSelect& group = m_voiceGroups[n - 1];
    // Alternates between 0 and 1; a held value of -1 would become 0.
    group.Select((group.GetSelected() + 1) % 2);
}

void ConfigScene::OnResetButton(Controls::Control*) {
    AskWith(kResetDialog, &Setting::DialogueSetting::Messages::configReset);
}

void ConfigScene::Back(Controls::Control*) {
    SceneManager* scenes = SceneManager::GetInstance();
    // With changes, the return is remembered and the save question is asked. Without changes, the
    // scene returns at once and Finalize stores whatever is still unstored.
    if (HasChanges()) {
        m_pendingAction = kReturn;
        AskWith(kAskSaveDialog, &Setting::DialogueSetting::Messages::configSave);
    } else if (scenes) {
        scenes->ReturnFromScene(this);
    }
}

void ConfigScene::OnDialogResult(const std::string& id, int result) {
    SceneManager* scenes = SceneManager::GetInstance();
    if (result == kDialogYes) {
        // Title with changes goes through the save question; without changes, the other scenes are
        // dropped and the title replaces this scene.
        if (id == "Title") {
            if (HasChanges()) {
                m_pendingAction = kToTitle;
                AskWith(kAskSaveDialog, &Setting::DialogueSetting::Messages::configSave);
            } else if (scenes) {
                scenes->DeleteOtherScenes();
                if (Scene* title = scenes->CreateScene("TitleScene"))
                    scenes->ReplaceScene(this, title);
            }
        } else if (id == "GameEnd") {
            // Leaving from here closes at once, without the farewell voice.
            if (CMainFrame* frame = CTesselApp::GetMainFrame()) {
                // Closing is allowed first, then the close is posted.
                frame->m_closeAllowed = 1;
                frame->PostClose();
            }
        } else if (id == kResetDialog) {
            // Resets the options and refreshes the controls and volumes without storing. The early
            // return keeps the save-question handling below from running for this dialog.
            if (Preference* preference = Preference::GetInstance()) preference->Reset();
            LoadFromPreference();
            ApplyVolumes();
            return;
        }
    }
    // Any answer to the failure notice leads on to the pending move.
    if (id == kSaveFailedDialog) {
        // The player has read that nothing was stored; the screen is left as they asked.
        Leave();
        return;
    }
    if (id != kAskSaveDialog) return;
    // "No" puts the opening selections back before storing, so what gets stored is the options as
    // they were on opening.
    if (result == kDialogNo) RestoreSelections();
    if (!ApplyAndSave()) {
        // After a failure, the current selections are recorded as told, so Finalize does not store
        // them again; the volumes are reapplied and the notice is shown. Leave then runs when the
        // notice is answered.
        m_storedSelections = CollectSelections();
        ApplyVolumes();
        AskWith(kSaveFailedDialog, &Setting::DialogueSetting::Messages::configSaveFailed, true);
        return;
    }
    Leave();
}

void ConfigScene::Leave() {
    SceneManager* scenes = SceneManager::GetInstance();
    // Performs the move the save question was asked for, clears it, then reapplies the volumes,
    // which RestoreSelections may have changed.
    if (scenes && m_pendingAction == kToTitle) {
        scenes->DeleteOtherScenes();
        if (Scene* title = scenes->CreateScene("TitleScene")) scenes->ReplaceScene(this, title);
    } else if (scenes && m_pendingAction == kReturn) {
        scenes->ReturnFromScene(this);
    }
    m_pendingAction = kNone;
    ApplyVolumes();
}

// ---- Frames ----------------------------------------------------------------------------------

void ConfigScene::Update() {
    // Runs each frame: the layout first, then the hover-driven caption and names.
    m_layout.Update();
    UpdateHelpCaption();
    UpdateCharacterNames();
}

bool ConfigScene::IsPointerOver(const std::string& buttonName) const {
    const Input::InputManager* input = Input::InputManager::GetInstance();
    auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPart(buttonName));
    if (!input || !button) return false;
    // The cursor position is tested against the button's own HitTest.
    const Input::Point pointer = input->GetCursorPosition();
    return button->HitTest(pointer.x, pointer.y);
}

void ConfigScene::UpdateHelpCaption() {
    auto* help = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kHelpBoard));
    if (!help) return;
    // The first hovered label wins; its caption row is selected, and the board is hidden when no
    // label is hovered.
    for (int i = 1; i <= kLabelCount; ++i) {
        if (!IsPointerOver(LabelName(i))) continue;
        help->m_visible = 1;
        if (help->m_quad)
            help->m_quad->SetSourcePosition(0, kHelpCaptionTop + kHelpCaptionPitch * (i - 1));
        return;
    }
    help->m_visible = 0;
}

void ConfigScene::UpdateCharacterNames() {
    for (int i = 1; i <= kCharacterRows; ++i) {
        const std::string box = Utility::AppendTwoDigits("config_selectbox", i);
        // Rows without a select box are skipped. A character name is visible only while its row's
        // box is hovered.
        if (!m_layout.FindPart(box)) continue;
        if (Objects::Object* name = m_layout.FindPart(Utility::AppendTwoDigits("chara_name", i)))
            name->m_visible = IsPointerOver(box) ? 1 : 0;
    }
}

void ConfigScene::DrawScene(Platform::GpuDevice* device) {
    // Draws the layout under the camera, then the object manager on top.
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    m_objectManager.Draw();
}

}  // namespace Scenes
