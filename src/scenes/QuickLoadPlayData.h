// One row of the quick-load list, from the layout "ADV_qload_Box": the row's list index as its
// number, the quick save's date and a mark on the newest quick save. A release inside
// "collision_dammy" reports a click (event 1); hovering a row that holds a quick save asks for
// the hand cursor.
#pragma once

#include <ctime>

#include "scenes/SaveRow.h"

namespace Scenes {

class QuickLoadPlayData : public SaveRow {
public:
    static constexpr const char* kLayoutName = "ADV_qload_Box";
    static constexpr const char* kHitArea = "collision_dammy";

    void Initialize() override;
    // -1 the blank cell, otherwise the cell of the digit.
    virtual void SetNumberDigit(const char* part, int digit) {
        ShowDigit(part, m_numberCells, digit);
    }
    virtual void SetDateDigit(const char* part, int digit) { ShowDigit(part, m_dateCells, digit); }
    virtual void Refresh();

    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    int m_listIndex = 0;  // the row shows save id 100 + list index
    int m_newest = 0;
    // Whether the id holds a quick save; kept apart from the date, which may be unreadable.
    int m_saved = 0;

private:
    bool IsInside(const Input::Point& position);
};

}  // namespace Scenes
