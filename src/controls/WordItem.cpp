/*
 * Builds one glossary row from the "Word_Box" layout, taking the highlight and new-mark boards and
 * the title's position from it. SetWord fills m_text with the word or with question marks,
 * depending on the system variable named by m_wordName, so m_wordName must be set first. Mouse
 * moves tint the letters, and a release inside the word box fires event 1. Both do nothing until
 * Initialize has found "word_cursor".
 */
#include "controls/WordItem.h"

#include "input/MouseDecorater.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "objects/TextLetter.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace Controls {
namespace {

constexpr std::uint32_t kWordColor = 0xFF000000;

int UnlockState(const std::string& wordName) {
    const auto* variables = Variable::SystemVariableManager::GetInstance();
    // A missing manager or variable counts as 0, which shows the word as locked.
    return variables ? variables->intVariables.Find(wordName).value_or(0) : 0;
}

}  // namespace

WordItem::WordItem() = default;

WordItem::~WordItem() = default;

void WordItem::Initialize() {
    Objects::LayoutLoader().Load("Word_Box", m_layout);
    m_layout.m_visible = 1;
    m_layout.m_opacity = 255;
    m_highlight = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart("word_cursor"));
    if (m_highlight) {
        m_highlight->m_visible = 0;
        m_highlight->m_opacity = 255;
    }
    m_newMark = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart("word_new"));
    if (m_newMark) {
        m_newMark->m_visible = 0;
        // Starting transparent is what keeps the mark hidden when it is drawn.
        m_newMark->m_opacity = 0;
    }
    if (const Objects::Object* title = m_layout.FindPart("word_title")) {
        // The letters are placed at the title part's position, relative to the row.
        m_text.m_x = title->m_x;
        m_text.m_y = title->m_y;
    }
}

void WordItem::Finalize() {
    m_highlight = nullptr;
    m_newMark = nullptr;
}

void WordItem::SetWord(const std::string& word) {
    const Setting::SettingFont& font =
        Setting::SettingManager::GetInstance()->m_systemSetting.defaultFont;
    m_text.Clear();
    // The lock test uses m_wordName, not the word passed in.
    const std::string shown =
        UnlockState(m_wordName) >= 1 ? word : Utility::Utf8ToString("？？？？？？？？？？");
    // White letters with a grey shadow and outline, tinted black by the vertex colour.
    m_text.SetStyledText(shown, Objects::MakeFontKey(font.Name, font.size), kWordColor, 1, 1,
                         0xFFFFFFFF, 0x40C8C8C8, 0xC0808080);
}

bool WordItem::InWordBox(const Input::Point& position) {
    // Example: row at y 100, letters at y 10 and 40 pixels high: y from 110 up to 129 counts.
    const int left = Objects::TruncateToInt(m_x) + Objects::TruncateToInt(m_text.m_x);
    const int top = Objects::TruncateToInt(m_y) + Objects::TruncateToInt(m_text.m_y);
    return position.x >= left && position.x < left + m_text.GetWidth() && position.y >= top &&
           position.y < top + m_text.GetHeight() / 2;
}

void WordItem::OnLeftButtonUp(const Input::Point& position) {
    if (!m_highlight || m_visible != 1) return;
    if (InWordBox(position)) FireEvent(EventClick);
}

void WordItem::OnMouseMove(const Input::Point& position) {
    if (!m_highlight || m_visible != 1) return;
    if (InWordBox(position)) {
        m_text.SetColor(Setting::SettingManager::GetInstance()->m_specialSetting.tipsSelectColor);
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    } else {
        m_text.SetColor(kWordColor);
    }
}

void WordItem::Update() {
    m_layout.Update();
    m_text.Update();
}

void WordItem::Draw() {
    if (m_visible != 1) return;
    const Drawing::Matrix matrix = Drawing::MatrixTranslation(m_x + m_offsetX, m_y + m_offsetY, 0);
    // The highlight is drawn only for the selected row, with its flags forced on each time because
    // Initialize hid it.
    if (m_selected && m_highlight) {
        m_highlight->m_visible = 1;
        m_highlight->m_opacity = 255;
        m_highlight->DrawWith(&matrix);
    }
    m_text.DrawWith(&matrix);
    // Drawn whatever its visible flag: its opacity decides whether it shows.
    if (m_newMark) m_newMark->DrawWith(&matrix);
}

}  // namespace Controls
