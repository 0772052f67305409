// What a save slot and a quick-load row share: a small layout of image boards drawn at the
// row's position, and the digit cells of its number and date taken from "saveload_uv".
// A cell is shown by giving a board part its texel origin; parts that are missing or are not
// image boards are skipped, so a layout may leave out what it does not show.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "controls/Control.h"
#include "objects/LayoutObject.h"
#include "scenes/SaveLoadUVData.h"

namespace SQLite {
class PreparedStatement;
}

namespace Scenes {

class SaveRow : public Controls::Control {
public:
    // The twelve date parts, one per character of "%Y%m%d%H%M".
    using DateParts = const char* const[12];
    using NumberParts = const char* const[3];
    static constexpr const char* kNewMark = "save_box01_new";
    static constexpr int kUnavailableOpacity = 96;

    // The row's own size is its layout's business: the hit areas are parts.
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void Finalize() override { m_layout.Finalize(); }
    void Update() override { m_layout.Update(); }
    void DrawWith(const Drawing::Matrix*) override {}
    // The layout at the row's position.
    void Draw() override;

    // "%Y%m%d%H%M" of the time in local time; empty for 0 or a time that has no such form, so
    // that a damaged date shows blank instead of stopping the page.
    static std::string FormatDate(std::time_t time);

    // 1 when the row's query failed (the save database locked by another program): whether
    // it holds a save is unknown, and it is shown dimmed rather than as empty.
    int m_unavailable = 0;
    std::time_t m_saveTime = 0;  // 0: no date to show
    int m_route = 0;
    Objects::LayoutObject m_layout;
    SaveLoadUVData m_numberCells;
    SaveLoadUVData m_dateCells;
    SaveLoadUVData::Cell m_blankCell{0, 0};

protected:
    // Loads the layout, shown at full opacity, and the number, date and blank cells of the
    // row kind.
    void LoadLayoutAndCells(const char* layoutName, int isQuickLoad);
    // -1 gives the blank cell, a digit with a cell that cell; anything else changes nothing.
    void ShowDigit(const char* part, const SaveLoadUVData& cells, int digit);
    void ShowCell(const char* part, const SaveLoadUVData::Cell& cell);
    // Every date part its digit of the time, or the blank cell when it shows no date.
    void ShowDate(std::time_t time, DateParts& parts);
    // The three number parts the digits of "%03d" of the number.
    void ShowNumber(int number, NumberParts& parts);
    void ShowNewMark(int shown);
    // The whole row at full opacity, or dimmed while it is unavailable.
    void ShowAvailability() { m_layout.m_opacity = m_unavailable ? kUnavailableOpacity : 255; }
    // Whether the point is inside the part's box placed at `left`, `top`.
    bool IsInsidePart(const char* part, float left, float top, const Input::Point& position);
};

// Reads the saves of a screen's rows with one statement: each save's date and route. After one
// read fails the rows after it are not asked, since each would wait out the lock again, and
// show as unavailable too.
class SaveRowReader {
public:
    SaveRowReader();
    ~SaveRowReader();
    // Fills the row's date, route and availability from the save under the id; true when the
    // id holds a save.
    bool Read(int id, SaveRow& row);

private:
    std::unique_ptr<SQLite::PreparedStatement> m_query;
};

}  // namespace Scenes
