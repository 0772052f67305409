/*
 * Runs the voice room: character buttons, volume buttons, and a list of voice line titles, read
 * from tables special_voice_vol and special_voice_menu. A character is enabled when any of its
 * special_voice_vol rows has open flags whose system variables are set. Choosing a character
 * reloads its volumes and then picks one, which loads the background, the stand image with its
 * face, and the line titles as text objects placed on layout parts. Each frame shows the
 * information text of the volume button under the cursor and colours line titles that are held or
 * hovered. Music channel 0 is stopped on entry; Finalize unloads both channels and restarts the
 * top of the music stack.
 */
#include "scenes/game/SpecialVoiceScene.h"

#include "audio/BgmManager.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "input/InputManager.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {
namespace {

// Registers the class by name during static initialization, so the scene manager can create the
// room from kClassName.
[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(SpecialVoiceScene::kClassName, &SpecialVoiceScene::Create);

constexpr int kMusicChannel = 0;
constexpr int kVoiceChannel = 2;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

constexpr const char* kCharacterButton = "sp_voice_chara";  // + "%02d"
constexpr const char* kVolumeButton = "sp_voice_VOL";       // + "%d"
constexpr const char* kVoiceButton = "sp_voice_titlebase";  // + "%d"
constexpr const char* kTextPosition = "text_position";      // + "%02d"
constexpr const char* kCharacterCaption = "sp_voice_charabase";
constexpr const char* kVolumeCaption = "sp_voice_name";
constexpr const char* kInformationPosition = "textbox";

// The character captions' cells, by character; the set captions run down one column, five
// cells per character.
constexpr Input::Point kCharacterCaptionCells[SpecialVoiceScene::kCharacterCount] = {
    {0, 0}, {0, 302}, {0, 604}, {390, 0}, {390, 302}, {390, 604}};
// Volume captions are 23 pixels high with five per character, so the second volume of character 2
// starts at source y 23 * (1 + 5 * 2) = 253.
constexpr int kVolumeCaptionHeight = 23;
constexpr int kVolumeCaptionsPerCharacter = 5;

std::string CharacterButtonName(int n) { return Utility::AppendTwoDigits(kCharacterButton, n); }
std::string VolumeButtonName(int n) { return Utility::FormatNameNumber(kVolumeButton, n); }
std::string VoiceButtonName(int n) { return Utility::FormatNameNumber(kVoiceButton, n); }

// Returns null without a database manager; every caller tests the result before binding.
std::unique_ptr<SQLite::PreparedStatement> Prepare(const char* sql) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    return databases ? databases->m_gameData.Prepare(sql) : nullptr;
}

// Returns null without a setting manager; line texts and information are then not created, and the
// selection colour falls back to white.
const Setting::SpecialSetting* Special() {
    const auto* settings = Setting::SettingManager::GetInstance();
    return settings ? &settings->m_specialSetting : nullptr;
}

// The number after the prefix in a button's name; -1 without a sender or a number.
int ButtonNumber(const Controls::Control* sender, const std::string& prefix) {
    return sender ? Utility::ReadNameNumber(sender->m_name, prefix) : -1;
}

// Parts that are not controls are never treated as under the cursor.
bool IsUnderCursor(Objects::Object* part, const Input::Point& cursor) {
    auto* control = dynamic_cast<Controls::Control*>(part);
    return control && control->HitTest(cursor.x, cursor.y);
}

}  // namespace

Controls::Button* SpecialVoiceScene::FindButton(const std::string& name) const {
    return dynamic_cast<Controls::Button*>(m_layout.FindPart(name));
}

void SpecialVoiceScene::SetButtonHeld(const std::string& name, bool held) const {
    Controls::Button* button = FindButton(name);
    if (!button) return;
    // A held button that is released goes back to StateNormal instead of keeping the state it had
    // while held; a button that was not held keeps its current state.
    if (!held && button->m_held == 1) button->m_state = Controls::Button::StateNormal;
    button->m_held = held ? 1 : 0;
}

std::uint32_t SpecialVoiceScene::SelectedLineColor() {
    const Setting::SpecialSetting* special = Special();
    return special ? special->voiceSelectItemColor : kWhite;
}

std::unique_ptr<Scene> SpecialVoiceScene::Create() { return std::make_unique<SpecialVoiceScene>(); }

SpecialVoiceScene::~SpecialVoiceScene() { ReleaseStandImage(); }

// ---- Life cycle ------------------------------------------------------------------------------

void SpecialVoiceScene::Initialize() {
    Scene::Initialize();
    LoadShownLayout(kLayoutName);
    BindSystemButtons();
    // The counts are set before CreateButtons, which binds buttons 1 up to each count.
    m_characterCount = kCharacterCount;
    m_volumeButtonCount = kVolumeButtonCount;
    m_voiceButtonCount = kVoiceButtonCount;
    CreateButtons();
    UpdateCharacterButtons();
    if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->StopChannel(kMusicChannel);
}

void SpecialVoiceScene::CreateButtons() {
    using Handler = void (SpecialVoiceScene::*)(Controls::Control*);
    const auto bind = [this](const std::string& name, Handler handler) {
        auto* button = FindButton(name);
        if (!button) return;
        button->m_mode = Controls::Button::kEnlargeMode;
        button->AddHandler(Controls::EventClick, Controls::MakeHandler(this, handler));
    };
    for (int n = 1; n <= m_characterCount; ++n)
        bind(CharacterButtonName(n), &SpecialVoiceScene::OnCharacterButton);
    for (int n = 1; n <= m_volumeButtonCount; ++n)
        bind(VolumeButtonName(n), &SpecialVoiceScene::OnVolumeButton);
    for (int n = 1; n <= m_voiceButtonCount; ++n)
        bind(VoiceButtonName(n), &SpecialVoiceScene::OnVoiceButton);
}

void SpecialVoiceScene::Finalize() {
    // The scene is removed as a gain listener first, before the base Finalize and the clearing of
    // its parts.
    if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->RemoveGainListener(this);
    Scene::Finalize();
    ClearVoiceMenu();
    ClearVolumes();
    ClearVoiceEvents();
    m_background.reset();
    ReleaseStandImage();
    ClearVoiceButtons();
    m_information.Clear();
    // Both channels are unloaded before PlayTop restarts the stacked music.
    if (auto* sounds = Audio::SoundManager::GetInstance()) {
        sounds->UnloadChannel(kVoiceChannel);
        sounds->UnloadChannel(kMusicChannel);
    }
    if (auto* music = Audio::BgmManager::GetInstance()) music->PlayTop();
}

void SpecialVoiceScene::Back(Controls::Control* sender) {
    // Only the voice channel is unloaded here; the music channel and the music stack are handled
    // in Finalize.
    if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadChannel(kVoiceChannel);
    Scene::Back(sender);
}

// ---- Characters and sets ---------------------------------------------------------------------

bool SpecialVoiceScene::EvaluateOpenFlags(const std::string& flags) {
    const auto* system = Variable::SystemVariableManager::GetInstance();
    const auto isSet = [system](const std::string& name) {
        return Variable::GetIntVariable(name, system) > 0;
    };
    std::vector<std::string> names;
    // With a | anywhere, the flags open when any named variable is above 0, e.g. a|b with only b
    // at 1; otherwise every &-separated name must be above 0, and a single name tests just that
    // one variable.
    if (Utility::FindText(flags, "|") != std::string::npos) {
        Utility::SplitString(names, flags, "|");
        return std::any_of(names.begin(), names.end(), isSet);
    }
    Utility::SplitString(names, flags, "&");
    return std::all_of(names.begin(), names.end(), isSet);
}

void SpecialVoiceScene::UpdateCharacterButtons() {
    auto query = Prepare("SELECT open_flags from special_voice_vol where character_id = ?");
    Controls::Button* first = nullptr;
    for (int c = 0; c < m_characterCount; ++c) {
        bool available = false;
        // One statement serves every character through Reset and a new bind on each pass; a
        // character counts as available as soon as one row's flags open, which ends the Step loop.
        if (query && query->Reset() && query->BindInt(1, c)) {
            std::string flags;
            while (!available && query->Step())
                available = query->ColumnText(0, flags) && EvaluateOpenFlags(flags);
        }
        auto* button = FindButton(CharacterButtonName(c + 1));
        if (!button) continue;
        button->m_enabled = available ? 1 : 0;
        // Buttons are numbered from 1 while character_id starts at 0; the first enabled button is
        // pressed, and with none enabled no character is selected.
        if (available && !first) first = button;
    }
    if (first) OnCharacterButton(first);
}

void SpecialVoiceScene::OnCharacterButton(Controls::Control* sender) {
    if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadChannel(kVoiceChannel);
    const int number = ButtonNumber(sender, kCharacterButton);
    // A null or unnumbered sender, or a number outside 1..m_characterCount, selects character 0.
    m_character = number >= 1 && number <= m_characterCount ? number - 1 : 0;
    for (int n = 1; n <= m_characterCount; ++n)
        SetButtonHeld(CharacterButtonName(n), n == m_character + 1);
    UpdateVolumeButtons();
    UpdateCaptions();
    LoadVolumes();
    // A null sender makes OnVolumeButton choose the first enabled volume.
    OnVolumeButton(nullptr);
}

void SpecialVoiceScene::UpdateVolumeButtons() {
    auto query =
        Prepare("SELECT open_flags from special_voice_vol where character_id = ? and vol_id = ?");
    for (int s = 0; s < m_volumeButtonCount; ++s) {
        auto* button = FindButton(VolumeButtonName(s + 1));
        if (!button) continue;
        bool available = false;
        std::string flags;
        // Only the first row for the character and vol_id is checked; with no row, the button
        // stays disabled.
        if (query && query->Reset() && query->BindInt(1, m_character) && query->BindInt(2, s) &&
            query->Step())
            available = query->ColumnText(0, flags) && EvaluateOpenFlags(flags);
        button->m_enabled = available ? 1 : 0;
    }
}

void SpecialVoiceScene::LoadVolumes() {
    ClearVolumes();
    // Rows are ordered by vol_id so that m_volumes[i] goes with volume button i + 1, which is how
    // OnVolumeButton and UpdateInformation index it.
    auto query = Prepare("select * from special_voice_vol where character_id = ? order by vol_id");
    if (!query || !query->BindInt(1, m_character)) return;
    while (query->Step()) {
        Volume volume;
        query->ColumnText(2, volume.background);
        query->ColumnText(3, volume.objectName);
        query->ColumnText(4, volume.information);
        volume.face = query->ColumnInt(6);
        m_volumes.push_back(std::move(volume));
    }
}

void SpecialVoiceScene::ClearVolumes() { m_volumes.clear(); }

void SpecialVoiceScene::OnVolumeButton(Controls::Control* sender) {
    if (auto* sounds = Audio::SoundManager::GetInstance()) sounds->UnloadChannel(kVoiceChannel);
    // The stopped line's events would land on the new set's stand image.
    ClearVoiceEvents();
    ReleaseVoiceButtons();
    // A null sender gives -1 - 1 = -2, so the first enabled volume button is taken, or volume 0
    // when none is enabled.
    int index = ButtonNumber(sender, kVolumeButton) - 1;
    if (index < 0) {
        index = 0;
        for (int n = 1; n <= m_volumeButtonCount; ++n) {
            auto* button = FindButton(VolumeButtonName(n));
            if (button && button->m_enabled == 1) {
                index = n - 1;
                break;
            }
        }
    }
    m_volume = index;
    for (int n = 1; n <= m_volumeButtonCount; ++n)
        SetButtonHeld(VolumeButtonName(n), n == m_volume + 1);
    // A volume index without a loaded row keeps the previous background and stand image but still
    // reloads the line list.
    if (m_volume >= 0 && static_cast<std::size_t>(m_volume) < m_volumes.size()) {
        const Volume& volume = m_volumes[static_cast<std::size_t>(m_volume)];
        LoadBackground(volume.background);
        LoadCharacterObject(Utility::Utf8ToString("立ち絵中右"), volume.objectName);
        // Column 6 is passed minus 1, so a stored 3 sets face 2.
        if (m_standImage) m_standImage->SetFace(volume.face - 1);
    }
    LoadVoiceMenu();
    CreateVoiceButtons();
    UpdateCaptions();
}

void SpecialVoiceScene::UpdateCaptions() {
    if (auto* caption = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kVolumeCaption));
        caption && caption->m_quad)
        caption->m_quad->SetSourcePosition(
            0, kVolumeCaptionHeight * (m_volume + kVolumeCaptionsPerCharacter * m_character));
    if (auto* caption = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kCharacterCaption));
        caption && caption->m_quad && m_character >= 0 && m_character < kCharacterCount) {
        const Input::Point cell = kCharacterCaptionCells[m_character];
        caption->m_quad->SetSourcePosition(cell.x, cell.y);
    }
}

// ---- Voice lines -----------------------------------------------------------------------------

void SpecialVoiceScene::LoadVoiceMenu() {
    ClearVoiceMenu();
    auto query = Prepare("select * from special_voice_menu where character_id = ? and vol_id = ?");
    if (!query || !query->BindInt(1, m_character) || !query->BindInt(2, m_volume)) return;
    while (query->Step()) {
        VoiceEntry entry;
        // Column 3 fills voiceName and column 4 the title shown in the list.
        query->ColumnText(3, entry.voiceName);
        query->ColumnText(4, entry.title);
        m_voices.push_back(std::move(entry));
    }
}

void SpecialVoiceScene::ClearVoiceMenu() { m_voices.clear(); }

void SpecialVoiceScene::CreateVoiceButtons() {
    ClearVoiceButtons();
    const Setting::SpecialSetting* special = Special();
    if (!special) return;
    for (std::size_t k = 1; k <= m_voices.size(); ++k) {
        auto text = std::make_unique<Objects::Text>();
        text->SetText(m_voices[k - 1].title, special->voiceItemFont);
        const int n = static_cast<int>(k);
        // text_positionNN is looked up after the button, so when both parts exist it wins; with
        // neither, the text keeps its default position.
        for (const std::string& place :
             {VoiceButtonName(n), Utility::AppendTwoDigits(kTextPosition, n)}) {
            if (const Objects::Object* part = m_layout.FindPart(place)) {
                text->m_x = part->m_x;
                text->m_y = part->m_y;
            }
        }
        text->m_visible = 1;
        m_voiceTexts.push_back(std::move(text));
    }
}

void SpecialVoiceScene::ClearVoiceButtons() {
    // Each text is finalized before the vector drops it.
    for (const auto& text : m_voiceTexts) text->Finalize();
    m_voiceTexts.clear();
}

void SpecialVoiceScene::ReleaseVoiceButtons() {
    // Releases every volume and voice button; OnVolumeButton then holds the chosen volume again.
    for (int n = 1; n <= m_volumeButtonCount; ++n) SetButtonHeld(VolumeButtonName(n), false);
    for (int n = 1; n <= m_voiceButtonCount; ++n) SetButtonHeld(VoiceButtonName(n), false);
}

// ---- Frames ----------------------------------------------------------------------------------

void SpecialVoiceScene::Update() {
    m_layout.Update();
    if (m_standImage) m_standImage->Update();
    const Input::InputManager* input = Input::InputManager::GetInstance();
    const Input::Point cursor = input ? input->GetCursorPosition() : Input::Point{-1, -1};
    UpdateInformation(cursor);
    UpdateVoiceColors(cursor);
}

void SpecialVoiceScene::UpdateInformation(const Input::Point& cursor) {
    const Setting::SpecialSetting* special = Special();
    for (std::size_t s = 0; s < m_volumes.size(); ++s) {
        // Only volumes with a loaded row are tested, and the first hovered one wins.
        if (!IsUnderCursor(m_layout.FindPart(VolumeButtonName(static_cast<int>(s) + 1)), cursor))
            continue;
        const std::string& information = m_volumes[s].information;
        // Text identical to what is shown is left alone rather than rebuilt every frame; without
        // settings nothing changes.
        if (m_information.m_text == information || !special) return;
        m_information.Clear();
        if (const Objects::Object* place = m_layout.FindPart(kInformationPosition)) {
            m_information.m_x = place->m_x;
            m_information.m_y = place->m_y;
        }
        m_information.m_visible = 1;
        m_information.SetText(information, special->voiceInformationFont);
        return;
    }
    // When no volume button is hovered, the information text is cleared.
    m_information.Clear();
}

void SpecialVoiceScene::UpdateVoiceColors(const Input::Point& cursor) {
    const std::uint32_t chosen = SelectedLineColor();
    for (std::size_t i = 1; i <= m_voiceTexts.size(); ++i) {
        auto* button = FindButton(VoiceButtonName(static_cast<int>(i)));
        if (!button) continue;
        // A held or hovered line uses the setting's selection colour; every other line is white.
        const bool lit = button->m_held == 1 || IsUnderCursor(button, cursor);
        m_voiceTexts[i - 1]->SetColor(lit ? chosen : kWhite);
    }
}

void SpecialVoiceScene::DrawScene(Platform::GpuDevice* device) {
    if (m_background) m_background->Draw();
    if (m_standImage) m_standImage->Draw();
    // The background and stand image are drawn before ApplyCamera; the layout, information text
    // and line titles are drawn after it, in that order.
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    m_information.Draw();
    for (const auto& text : m_voiceTexts) text->Draw();
}

}  // namespace Scenes
