/*
 * Draws and drives one row of the sub-scenario list, drawing the row layout and a styled label
 * together at the row's position plus its offset. SetEntry reads the entry's unlock variable,
 * builds the label and sets the marks. State 0 shows neither mark, 1 shows the new mark and 2
 * shows the seen mark. Hover and clicks react only while the row is visible and its state is above
 * 0, and only over the upper half of the label.
 */
#include "scenes/game/SubScenarioItem.h"

#include <cstdio>

#include "input/MouseDecorater.h"
#include "objects/LayoutLoader.h"
#include "objects/TextLetter.h"
#include "scenes/game/ExtrasRoom.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace Scenes {
namespace {

// The label is white while the pointer is away from it.
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The label of an entry: "%02d　%s", or "SPECIAL　%s" for a title with the keyword; the
// title masked while the entry is locked.
std::string MakeLabel(const SubScenarioEntry& entry, int number, bool unlocked) {
    const std::string space = Utility::Utf8ToString("　");
    const std::string title =
        unlocked ? entry.title : Utility::Utf8ToString("？？？？？？？？？？");
    const std::string keyword = Utility::Utf8ToString(SubScenarioItem::kSpecialKeyword);
    // The keyword is searched for in the real title even while the row is locked, so a locked
    // special entry still reads "SPECIAL" followed by the masked title.
    if (Utility::FindText(entry.title, keyword) != std::string::npos)
        return "SPECIAL" + space + title;
    char digits[16];
    // Numbers are at least two digits: 3 gives "03", 12 gives "12" and 100 gives "100".
    std::snprintf(digits, sizeof digits, "%02d", number);
    return digits + space + title;
}

}  // namespace

void SubScenarioItem::Initialize() {
    Objects::LayoutLoader().Load(kLayout, m_layout);
    m_layout.m_opacity = 255;
    m_layout.m_visible = 1;
    if (Objects::Object* cursor = m_layout.FindPart("sp_memory_cursor")) cursor->m_visible = 0;
}

void SubScenarioItem::Finalize() {
    m_layout.Finalize();
    m_label.Clear();
    m_entry = nullptr;
}

void SubScenarioItem::Update() {
    m_layout.Update();
    m_label.Update();
}

void SubScenarioItem::Draw() {
    if (m_visible != 1) return;
    const Drawing::Matrix matrix = Drawing::MatrixTranslation(m_x + m_offsetX, m_y + m_offsetY, 0);
    m_layout.DrawWith(&matrix);
    m_label.DrawWith(&matrix);
}

int SubScenarioItem::GetUnlockState() const {
    // A row with no entry reads as locked.
    if (!m_entry) return 0;
    return Variable::GetIntVariable(m_entry->flagName,
                                    Variable::SystemVariableManager::GetInstance());
}

void SubScenarioItem::SetEntry(const SubScenarioEntry* entry, int number) {
    m_entry = entry;
    m_label.Clear();
    if (!entry) return;
    const int state = GetUnlockState();
    const Setting::SettingFont& font =
        Setting::SettingManager::GetInstance()->m_specialSetting.memoryNameFont;
    m_label.SetStyledText(MakeLabel(*entry, number, state >= 1),
                          Objects::MakeFontKey(font.Name, font.size), kWhite, font.withShadow,
                          font.withLine, font.foreColor, font.shadowColor, font.lineColor);
    m_label.SetColor(kWhite);
    // Any other state value leaves the marks as they were.
    if (state == 0) SetState(0, 0);
    if (state == 1) SetState(0, 1);
    if (state == 2) SetState(1, 0);
    // The label sits where the layout's title part is; without that part it keeps its earlier
    // place.
    if (const Objects::Object* title = m_layout.FindPart("sp_memory_title")) {
        m_label.m_x = title->m_x;
        m_label.m_y = title->m_y;
    }
    m_label.m_visible = 1;
}

void SubScenarioItem::SetState(int seen, int isNew) {
    ShowMark(m_layout.FindPart("sp_memory_new"), isNew != 0);
    ShowMark(m_layout.FindPart("sp_memory_check"), seen != 0);
}

bool SubScenarioItem::InLabel(const Input::Point& position) {
    const int left = Objects::TruncateToInt(m_x) + Objects::TruncateToInt(m_label.m_x);
    const int top = Objects::TruncateToInt(m_y) + Objects::TruncateToInt(m_label.m_y);
    // For a row at y 100 with a label at y 10 that is 40 high, only y 110 to 129 counts.
    return position.x >= left && position.x < left + m_label.GetWidth() && position.y >= top &&
           position.y < top + m_label.GetHeight() / 2;
}

void SubScenarioItem::OnLeftButtonUp(const Input::Point& position) {
    if (m_visible != 1 || GetUnlockState() <= 0) return;
    if (InLabel(position)) FireEvent(Controls::EventClick);
}

void SubScenarioItem::OnMouseMove(const Input::Point& position) {
    Objects::Object* cursor = m_layout.FindPart("sp_memory_cursor");
    if (m_visible != 1 || GetUnlockState() <= 0 || !cursor) return;
    // Entering recolours the label and fires the enter event once. The hand pointer and the frame
    // follow only if FireEvent returns true.
    if (InLabel(position)) {
        m_label.SetColor(
            Setting::SettingManager::GetInstance()->m_specialSetting.memorySelectColor);
        const bool entering = m_hover == 0;
        m_hover = 1;
        if (entering && !FireEvent(Controls::EventEnter)) return;
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
        ShowMark(cursor, true);
        return;
    }
    // Every move outside the label resets the colour. The leave event fires only on the move that
    // leaves, and a false result leaves the frame shown.
    m_label.SetColor(kWhite);
    const bool leaving = m_hover != 0;
    m_hover = 0;
    if (leaving && !FireEvent(Controls::EventLeave)) return;
    ShowMark(cursor, false);
}

}  // namespace Scenes
