// One save slot of the save and load screen, from the layout "Save_Box": the slot's number,
// the save's date, a mark on the slot saved last, the save's thumbnail and its route icon.
// A release inside "save_box01" reports a click (event 1), with the save sound when the slot
// holds a save or the screen saves.
#pragma once

#include <ctime>
#include <string>

#include "scenes/SaveRow.h"

namespace Scenes {

class PlayDataParts : public SaveRow {
public:
    static constexpr const char* kLayoutName = "Save_Box";
    static constexpr const char* kHitArea = "save_box01";
    static constexpr const char* kThumbnail = "save_box01_thumb02";
    static constexpr const char* kRouteIcon = "save_box01_root";

    // Loads the layout and the cells, then refreshes.
    void Initialize() override;
    // Shows the fields.
    virtual void Refresh();
    // -1 the blank cell, otherwise the date cell of the digit.
    void SetDateDigit(const char* part, int digit) { ShowDigit(part, m_dateCells, digit); }

    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    // A slot holds a save exactly when it has a thumbnail path; its date may still be blank.
    bool HoldsSave() const { return !m_thumbnailPath.empty(); }

    int m_loadMode = 0;
    int m_slotId = 0;
    int m_new = 0;
    std::string m_thumbnailPath;
    SaveLoadUVData m_routeCells;

private:
    bool IsInside(const Input::Point& position) {
        return IsInsidePart(kHitArea, m_x, m_y, position);
    }
    void ShowThumbnail();
    void ShowRoute();
};

}  // namespace Scenes
