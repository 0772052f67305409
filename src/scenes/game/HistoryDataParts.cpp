/*
 * Builds one backlog row from a layout and two texts. Initialize loads History_Box and places the
 * name and message texts on their board parts. ApplyEntryKind then picks one of three row forms
 * from the speaker name, switching parts and buttons on or off and refilling the texts. The owning
 * screen sets m_voiceName, m_speakerName, m_text and the icon cells before calling ApplyEntryKind.
 * Update and DrawWith do nothing unless m_visible is exactly 1.
 */
#include "scenes/game/HistoryDataParts.h"

#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"

namespace Scenes {
namespace {

constexpr const char* kLayoutName = "History_Box";
constexpr const char* kNameBoard = "textbox_name1";
constexpr const char* kTextBoard = "textbox1";
constexpr const char* kNamePlate = "name_box";
constexpr const char* kTextFrame = "history_text1";
constexpr const char* kIcon = "history_chara";
constexpr const char* kSceneBackMarker = "history_rts1";

void PlaceOn(Objects::Text& text, const Objects::LayoutObject& layout, const char* board) {
    if (const Objects::Object* part = layout.FindPart(board)) {
        text.m_x = part->m_x;
        text.m_y = part->m_y;
    }
}

// Sets a whole text in a font of the History setting, every letter shown at once.
void SetFontText(Objects::Text& text, const std::string& value, const Setting::SettingFont& font) {
    text.SetStyledText(value, Utility::FormatNameNumber(font.Name, font.size), font.foreColor,
                       font.withShadow, font.withLine, font.foreColor, font.shadowColor,
                       font.lineColor);
}

// The name as the row shows it: cut before the first "%" unless the name starts with it.
std::string ShownName(const std::string& stored) {
    // For example, "Name%1" gives "Name", while "%1" and "Name" stay as they are.
    const std::size_t cut = stored.find('%');
    return cut == std::string::npos || cut == 0 ? stored : stored.substr(0, cut);
}

}  // namespace

void HistoryDataParts::Initialize() {
    Objects::LayoutLoader().Load(kLayoutName, m_layout);
    m_layout.m_opacity = 255;
    m_layout.m_visible = 1;
    // The texts copy the board positions only once. Later MoveBy calls shift the texts together
    // with the layout parts.
    PlaceOn(m_nameText, m_layout, kNameBoard);
    PlaceOn(m_messageText, m_layout, kTextBoard);
    if (const auto* settings = Setting::SettingManager::GetInstance())
        m_messageText.m_lineStep = settings->m_historySetting.wordLineHeight;
    // While the speaker name is still empty, the row starts in the spoken-line form with no name
    // text.
    ApplyEntryKind();
}

void HistoryDataParts::Finalize() {
    m_layout.Finalize();
    m_nameText.Finalize();
    m_messageText.Finalize();
}

void HistoryDataParts::Update() {
    if (m_visible != 1) return;
    m_layout.Update();
    m_nameText.Update();
    m_messageText.Update();
}

void HistoryDataParts::DrawWith(const Drawing::Matrix* parent) {
    if (m_visible != 1) return;
    m_layout.DrawWith(parent);
    m_nameText.DrawWith(parent);
    m_messageText.DrawWith(parent);
}

void HistoryDataParts::MoveBy(float dx, float dy) {
    // MoveBy adds to positions rather than setting them, so calling it twice shifts the row twice.
    for (const auto& part : m_layout.GetParts()) {
        part->m_x += dx;
        part->m_y += dy;
    }
    for (Objects::Text* text : {&m_nameText, &m_messageText}) {
        text->m_x += dx;
        text->m_y += dy;
    }
}

void HistoryDataParts::ApplyEntryKind() {
    // Compares exactly against the stored name, before any trimming; any name other than the two
    // markers is shown as a spoken line.
    if (m_speakerName == kMonologueName)
        ShowMonologueRow();
    else if (m_speakerName == kSceneBackName)
        ShowSceneBackRow();
    else
        ShowSpeechRow();
}

void HistoryDataParts::HideSpeechParts() {
    m_nameText.Clear();
    m_messageText.Clear();
    m_nameShown = 0;
    m_textShown = 0;
    SetPartVisible(kNamePlate, 0);
    PrepareButton(kVoiceButton, 0);
    PrepareButton(kReturnButton, 0);
    SetPartVisible(kIcon, 0);
    SetPartVisible(kTextFrame, 0);
}

void HistoryDataParts::ShowMonologueRow() {
    HideSpeechParts();
    PrepareButton(kMonologueButton, 1);
    SetPartVisible(kSceneBackMarker, 0);
}

void HistoryDataParts::ShowSceneBackRow() {
    HideSpeechParts();
    PrepareButton(kMonologueButton, 0);
    SetPartVisible(kSceneBackMarker, 1);
}

void HistoryDataParts::ShowSpeechRow() {
    PrepareButton(kMonologueButton, 0);
    SetPartVisible(kSceneBackMarker, 0);
    // The voice button appears only when the entry has a voice. The return button always shows on
    // spoken lines.
    PrepareButton(kVoiceButton, m_voiceName.empty() ? 0 : 1);
    PrepareButton(kReturnButton, 1);
    ShowIcon();

    const auto* settings = Setting::SettingManager::GetInstance();
    m_nameText.Clear();
    m_nameShown = 0;
    SetPartVisible(kNamePlate, 1);
    // The trimmed name is stored back, so m_speakerName holds the trimmed form from here on.
    m_speakerName = std::string(Utility::TrimSpace(m_speakerName));
    std::string name = ShownName(m_speakerName);
    if (!name.empty() && settings) {
        const Variable::PlayData* play = Variable::PlayData::GetInstance();
        // The heroine placeholder becomes the first name from the play data. Without play data it
        // becomes an empty string, which is still set and counted as shown.
        if (name == kHeroineName) name = play ? play->firstName : std::string();
        SetFontText(m_nameText, name, settings->m_historySetting.nameFont);
        m_nameShown = 1;
    }

    m_messageText.Clear();
    m_textShown = 0;
    m_text = std::string(Utility::TrimSpace(m_text));
    // An empty or all-space text leaves the message text cleared and m_textShown at 0, yet the
    // text frame is still shown.
    if (!m_text.empty() && settings) {
        SetFontText(m_messageText, m_text, settings->m_historySetting.wordFont);
        m_textShown = 1;
    }
    SetPartVisible(kTextFrame, 1);
}

void HistoryDataParts::ShowIcon() {
    auto* icon = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kIcon));
    if (!icon) return;
    icon->m_visible = 1;
    // A -1 in either cell coordinate means the speaker has no icon row. The row then uses the
    // fallback cell handed over by the screen.
    const bool fallback = m_iconU == -1 || m_iconV == -1;
    if (icon->m_quad)
        icon->m_quad->SetSourcePosition(fallback ? m_fallbackU : m_iconU,
                                        fallback ? m_fallbackV : m_iconV);
}

void HistoryDataParts::SetPartVisible(const char* name, int visible) {
    if (Objects::Object* part = m_layout.FindPart(name)) part->m_visible = visible;
}

void HistoryDataParts::PrepareButton(const char* name, int visible) {
    // Buttons are matched by a contained name because the backlog screen appends the two-digit row
    // number to each button's name, so history_voice becomes, for example, history_voice03.
    auto* button = dynamic_cast<Controls::Button*>(m_layout.FindPartContaining(name));
    if (!button) return;
    button->m_mode = Controls::Button::kEnlargeMode;
    button->m_visible = visible;
}

void HistoryDataParts::OnLeftButtonDown(const Input::Point& position) {
    m_layout.OnLeftButtonDown(position);
}

void HistoryDataParts::OnLeftButtonUp(const Input::Point& position) {
    m_layout.OnLeftButtonUp(position);
}

void HistoryDataParts::OnMouseMove(const Input::Point& position) { m_layout.OnMouseMove(position); }

}  // namespace Scenes
