/*
 * Runs one message window. It is made of a layout of box parts and buttons, a click-wait marker,
 * the message Text and a name-plate Text. LoadLayout rebuilds all of these from layout files and
 * the named text box definition, then binds the buttons. Update and Draw do nothing until the
 * window is visible. Update steps opening and closing by slide or fade, reveals the page only
 * while fully shown, and sets the click-wait marker and the save/load buttons from the conductor's
 * state. Page methods record history, track the speaker and the voice, and report button presses
 * through the pending-button callback.
 */
#include "objects/TextBox.h"

#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "input/InputManager.h"
#include "objects/LayoutLoader.h"
#include "objects/TextLetter.h"
#include "platform/clock.h"
#include "scenario/HistoryManager.h"
#include "scenario/ScenarioConductor.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace Objects {
namespace {

constexpr const char* kJumpButton = "tbU_JUMP";
constexpr const char* kSkipButton = "tbU_SKIP";
constexpr const char* kAutoButton = "tbU_AUTO";
// Saving and loading are offered only while the scenario waits for the player.
constexpr const char* kSaveLoadButtons[] = {"tbD_SAVE", "tbU_QSAVE", "tbD_LOAD", "tbU_QLOAD"};

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Text does not apply its own opacity to its letters, so the plate's letters take the window's
// opacity here.
void SetLettersOpacity(const Text& text, int opacity) {
    for (const auto& letter : text.GetLetters()) letter->SetOpacity(opacity);
}

// A held toggle (skip, auto) is let go: back to its normal picture.
void ReleaseHeld(Controls::Button* button) {
    if (!button) return;
    // Only a held button returns to the normal picture; the held flag is cleared in every case.
    if (button->m_held == 1) button->m_state = Controls::Button::StateNormal;
    button->m_held = 0;
}

}  // namespace

// A new window starts hidden, so Update and Draw do nothing until it is made visible.
TextBox::TextBox() { m_visible = 0; }

TextBox::~TextBox() { TextBox::Finalize(); }

void TextBox::Finalize() {
    // The window stops listening for voice gain before its parts are finalized.
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->RemoveGainListener(this);
    m_message.Finalize();
    m_namePlate.Finalize();
    m_box.Finalize();
    m_clickWait.Finalize();
    m_tipName.clear();
    m_tipLinks.clear();
}

// ---- Layout and definition ---------------------------------------------------------------

const Setting::TextBoxSetting::TextBox* TextBox::FindDefinition(const std::string& type) {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    return settings ? settings->m_textBoxSetting.Find(type) : nullptr;
}

const Setting::TextBoxSetting::TextBox* TextBox::GetDefinition() const {
    // An empty definition name falls back to the window's own name.
    return FindDefinition(m_definitionName.empty() ? m_name : m_definitionName);
}

void TextBox::LoadLayout(const std::string& boxLayout, const std::string& clickWaitLayout) {
    // A window loaded again starts from nothing: its parts, letters and colours would
    // otherwise pile up on the old ones.
    m_message.Finalize();
    m_namePlate.Finalize();
    m_box.Finalize();
    m_clickWait.Finalize();
    // Only the two texts are initialized again; the box and the click-wait marker are filled by
    // the loader below.
    m_message.Initialize();
    m_namePlate.Initialize();
    m_scriptName.clear();
    m_voiceName.clear();
    m_speakerName.clear();
    m_tipName.clear();
    m_line = 0;
    m_tipLinks.clear();

    LayoutLoader loader;
    loader.Load(boxLayout, m_box);
    m_box.ResetAccessories();
    // Without a click-wait layout the marker stays empty after the finalize above.
    if (!clickWaitLayout.empty()) {
        loader.Load(clickWaitLayout, m_clickWait);
        m_clickWait.ResetAccessories();
    }
    m_clickWait.m_visible = 0;
    m_state = kShown;
    m_step = 0;
    m_playerSpeaks = 0;

    // With no definition, the buttons are left unbound and only the log records it. The "_skip"
    // and "_auto" parts are hidden either way.
    if (const auto* definition = GetDefinition()) {
        ApplyDefinition(*definition);
        BindButtons();
        HideNow();
    } else {
        Debug::DebugManager::Log(m_name + " textbox initialize error(" + boxLayout + ")\n");
    }
    SetPartsVisible("_skip", 0);
    SetPartsVisible("_auto", 0);
}

void TextBox::ApplyDefinition(const Setting::TextBoxSetting::TextBox& definition) {
    const Setting::SettingFont& font = definition.font;
    m_withShadow = font.withShadow;
    m_withOutline = font.withLine;
    m_message.m_x = static_cast<float>(definition.textPosition.x);
    m_message.m_y = static_cast<float>(definition.textPosition.y);
    m_namePlate.m_x = static_cast<float>(definition.namePosition.x);
    m_namePlate.m_y = static_cast<float>(definition.namePosition.y);

    m_message.m_fontKey = MakeFontKey(font.Name, font.size);
    m_message.PushColor(font.foreColor);
    m_message.m_shadowColor = font.shadowColor;
    m_message.m_outlineColor = font.lineColor;
    m_message.m_withShadow = font.withShadow;
    m_message.m_withOutline = font.withLine;

    // The plate takes only face, size and colour from its own font; its style is the text's.
    m_nameFontKey = MakeFontKey(definition.nameFont.Name, definition.nameFont.size);
    m_nameColor = definition.nameFont.foreColor;
    m_namePlate.m_shadowColor = font.shadowColor;
    m_namePlate.m_outlineColor = font.lineColor;
    m_namePlate.m_withShadow = font.withShadow;
    m_namePlate.m_withOutline = font.withLine;
}

void TextBox::BindButtons() {
    for (const auto& part : m_box.GetParts()) {
        auto* button = dynamic_cast<Controls::Button*>(part.get());
        if (!button) continue;
        button->m_mode = Controls::Button::kEnlargeMode;
        // A press is recorded in two steps. The mode click claims an empty pending string with the
        // marker, then the click replaces the marker with the button's name. A pending string that
        // already holds a name is left alone.
        button->AddHandler(Controls::EventModeClick,
                           Controls::MakeHandler(this, &TextBox::OnButtonModeClick));
        button->AddHandler(Controls::EventClick,
                           Controls::MakeHandler(this, &TextBox::OnButtonClick));
    }
}

void TextBox::OnButtonModeClick(Controls::Control*) {
    // An unset callback or a null result makes a press report nothing.
    std::string* pending = m_pendingButton ? m_pendingButton() : nullptr;
    if (pending && pending->empty()) *pending = kPendingMarker;
}

void TextBox::OnButtonClick(Controls::Control* sender) {
    std::string* pending = m_pendingButton ? m_pendingButton() : nullptr;
    if (sender && pending && *pending == kPendingMarker) *pending = sender->m_name;
}

// ---- Frame ---------------------------------------------------------------------------------

void TextBox::Update() {
    if (m_visible != 1) return;
    m_box.Update();
    m_clickWait.Update();
    // The page reveal pauses while the window opens or closes, and the letters are drawn only when
    // it is shown.
    if (m_state == kShown) m_message.Update();
    m_namePlate.Update();
    if (m_state == kOpening) {
        if (Slides())
            StepSlideIn();
        else
            StepFadeIn();
    } else if (m_state == kClosing) {
        if (Slides())
            StepSlideOut();
        else
            StepFadeOut();
    }
    if (const Input::InputManager* input = Input::InputManager::GetInstance())
        HitTestTipLink(input->GetCursorPosition());
    // The marker needs at least one revealed letter, so an empty page, which counts as all shown,
    // still has no marker.
    m_clickWait.m_visible = m_message.m_revealed >= 1 && m_message.IsAllShown() ? 1 : 0;

    if (!m_conductor) return;
    // A script stopped where it is (a jump to a missing block) leaves saving and loading as
    // the player's only ways on; one that ended, or has not begun, does not.
    const bool waitsForPlayer = m_conductor->m_stateId == Scenario::ScenarioConductor::kSelect ||
                                m_conductor->m_stateId == Scenario::ScenarioConductor::kTextWait ||
                                (m_conductor->m_stateId == Scenario::ScenarioConductor::kNoState &&
                                 m_conductor->IsStoppedWhereItIs());
    // This runs every frame, so it overrides whatever EnableButtons set for these four buttons.
    for (const char* name : kSaveLoadButtons)
        if (Controls::Button* button = FindButton(name)) button->m_enabled = waitsForPlayer ? 1 : 0;
}

void TextBox::Draw() {
    if (m_visible != 1) return;
    const Drawing::Matrix matrix = ObjectMatrix(nullptr);
    // The box and the marker take the window's opacity on each draw, rather than keeping their
    // own.
    m_box.m_opacity = m_opacity;
    m_box.DrawWith(&matrix);
    // The page appears only once the window is fully open.
    if (m_state == kShown) m_message.DrawWith(&matrix);
    if (m_clickWait.m_visible == 1) {
        m_clickWait.m_opacity = m_opacity;
        m_clickWait.DrawWith(&matrix);
    }
    if (m_namePlate.m_visible == 1) {
        SetLettersOpacity(m_namePlate, m_opacity);
        m_namePlate.DrawWith(&matrix);
    }
}

// ---- Page ----------------------------------------------------------------------------------

void TextBox::SetName(const std::string& name) {
    m_speakerName = name;
    // "%" is never a CP932 trail byte, so a byte search finds only the character.
    const std::size_t percent = name.find('%');
    // Example: "Ken%x" shows "Ken". A "%" at index 0 keeps the whole name, and m_speakerName
    // always keeps the full string.
    const std::string shown =
        percent != std::string::npos && percent > 0 ? name.substr(0, percent) : name;
    // Shadow and outline are passed as 1 here; the plate's m_withShadow and m_withOutline are not
    // consulted.
    m_namePlate.SetStyledText(shown, m_nameFontKey, m_nameColor, 1, 1, m_nameColor,
                              m_namePlate.m_shadowColor, m_namePlate.m_outlineColor);
    const auto* definition = GetDefinition();
    if (definition && definition->isNameCentering != 0) m_namePlate.CenterHorizontally();
}

void TextBox::Clear() {
    m_message.Clear();
    m_namePlate.Clear();
    m_speakerName.clear();
    m_tipName.clear();
    m_voiceName.clear();
    m_tipLinks.clear();
    m_voiceEnded = 0;
    // Stops this window from receiving voice gain callbacks for the cleared page.
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance())
        sounds->RemoveGainListener(this);
    m_clickWait.m_visible = 0;
    m_playerSpeaks = 0;
    m_pageLineSet = 0;
}

void TextBox::RecordHistory() {
    if (Scenario::HistoryManager* history = Scenario::HistoryManager::GetInstance()) {
        const int snapshotId = history->AddEntry(m_message.m_text, GetHistoryVoice(),
                                                 GetHistoryName(), m_scriptName, m_line);
        // The save callback runs only when the history gives a non-negative entry id and a
        // callback is set.
        if (snapshotId >= 0 && m_saveHistory) m_saveHistory(snapshotId);
    }
    // The player-speaks flag applies to one recorded page only.
    m_playerSpeaks = 0;
}

std::string TextBox::GetHistoryName() const {
    // Monologue and phone windows are always recorded under a marker rather than a speaker.
    if (m_name == "monologue" || m_name == "mobilephone") return "__monologue__";
    if (m_playerSpeaks == 1) return "%name%";
    return m_speakerName;
}

std::string TextBox::GetHistoryVoice() const {
    // A voice is recorded only for windows whose name contains "dialogue".
    return Utility::FindText(m_name, "dialogue") != std::string::npos ? m_voiceName : std::string();
}

void TextBox::OnGain(std::uint16_t, std::int32_t position) {
    // Once ended, further callbacks are ignored. Any position other than -1 clears the ended flag;
    // the first -1 sets it and stamps the conductor's voice end time.
    if (m_voiceEnded == 1) return;
    if (position != -1) {
        m_voiceEnded = 0;
        return;
    }
    m_voiceEnded = 1;
    if (m_conductor) m_conductor->m_voiceEndTime = Platform::GetMilliseconds();
}

// ---- Parts ---------------------------------------------------------------------------------

Controls::Button* TextBox::FindButton(const std::string& name) {
    // A part with a matching name that is not a button is skipped, and the search goes on.
    for (const auto& part : m_box.GetParts())
        if (part->m_name == name)
            if (auto* button = dynamic_cast<Controls::Button*>(part.get())) return button;
    return nullptr;
}

void TextBox::EnableButtons(int flag) {
    const Variable::PlayData* play = Variable::PlayData::GetInstance();
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    // The jump button follows the jump-mode preference unless play data has jumpOff set to 1;
    // every other button takes the flag.
    const int jump = play && play->jumpOff == 1 ? 0 : (preference ? preference->jumpmode : 0);
    for (const auto& part : m_box.GetParts())
        if (auto* button = dynamic_cast<Controls::Button*>(part.get()))
            button->m_enabled = part->m_name == kJumpButton ? jump : flag;
}

void TextBox::ResetSkipButton() { ReleaseHeld(FindButton(kSkipButton)); }

void TextBox::ResetAutoButton() { ReleaseHeld(FindButton(kAutoButton)); }

void TextBox::SetPartsVisible(const std::string& suffix, int flag) {
    for (const auto& part : m_box.GetParts())
        if (EndsWith(part->m_name, suffix)) part->m_visible = flag;
}

void TextBox::SetMonologueBaseVisible(int flag) {
    // Only the window named "monologue" has this base part to toggle.
    if (m_name != "monologue") return;
    if (Object* base = m_box.FindPart("monologue_base")) base->m_visible = flag;
}

}  // namespace Objects
