/*
 * One quick-load row: the layout is loaded with cell set 1, and Refresh shows the date, the list
 * index, the newest mark and the availability. Moving the mouse onto or off the row's hit area
 * refreshes it, and a release inside reports a click.
 */
#include "scenes/QuickLoadPlayData.h"

#include "input/MouseDecorater.h"

namespace Scenes {
namespace {

constexpr SaveRow::DateParts kDateParts = {
    "qload_box_year1000", "qload_box_year100", "qload_box_year10", "qload_box_year1",
    "qload_box_mon10",    "qload_box_mon1",    "qload_box_day10",  "qload_box_day1",
    "qload_box_hour10",   "qload_box_hour1",   "qload_box_min10",  "qload_box_min1",
};
constexpr SaveRow::NumberParts kNumberParts = {"qload_box_no100", "qload_box_no10",
                                               "qload_box_no1"};

}  // namespace

void QuickLoadPlayData::Initialize() {
    LoadLayoutAndCells(kLayoutName, 1);
    Refresh();
}

void QuickLoadPlayData::Refresh() {
    ShowDate(m_saveTime, kDateParts);
    // The list index itself: id 100 shows 000.
    ShowNumber(m_listIndex, kNumberParts);
    ShowNewMark(m_newest);
    ShowAvailability();
}

bool QuickLoadPlayData::IsInside(const Input::Point& position) {
    const Objects::Object* area = m_layout.FindPart(kHitArea);
    // False when the layout has no hit-area part. The part's own position is added to the row's
    // position.
    return area && IsInsidePart(kHitArea, m_x + area->m_x, m_y + area->m_y, position);
}

void QuickLoadPlayData::OnLeftButtonUp(const Input::Point& position) {
    // Fires whether or not the row holds a save; only the hand cursor depends on m_saved.
    if (m_visible == 1 && IsInside(position)) FireEvent(Controls::EventClick);
}

void QuickLoadPlayData::OnMouseMove(const Input::Point& position) {
    if (m_visible != 1) return;
    const int hover = IsInside(position) ? 1 : 0;
    if (hover && m_saved) Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    // Refreshes only when the hover state flips, not on every mouse move.
    if (hover == m_hover) return;
    m_hover = hover;
    Refresh();
}

}  // namespace Scenes
