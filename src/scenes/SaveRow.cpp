/*
 * Shows save-slot and quick-load rows by pointing each image board of a small layout at a texel
 * cell taken from SaveLoadUVData. LoadLayoutAndCells must run before the show methods, because
 * they look up parts of m_layout and the cells loaded there. SaveRowReader fills each row's date,
 * route and availability from the save database, and ShowDate and ShowNumber turn those values
 * into cells.
 */
#include "scenes/SaveRow.h"

#include <cstdio>

#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "io/DataBaseManager.h"
#include "objects/BoardObject.h"
#include "objects/LayoutLoader.h"
#include "sqlite/PreparedStatement.h"
#include "variable/PlayData.h"

namespace Scenes {

void SaveRow::LoadLayoutAndCells(const char* layoutName, int isQuickLoad) {
    Objects::LayoutLoader().Load(layoutName, m_layout);
    m_layout.m_opacity = 255;
    m_layout.m_visible = 1;
    m_numberCells.Load(isQuickLoad, SaveLoadUVData::kNumber);
    m_dateCells.Load(isQuickLoad, SaveLoadUVData::kDate);
    // Only the first blank cell is used; when the table has none, m_blankCell keeps its earlier
    // value.
    SaveLoadUVData blank;
    blank.Load(isQuickLoad, SaveLoadUVData::kBlank);
    if (!blank.m_cells.empty()) m_blankCell = blank.m_cells.front();
}

void SaveRow::Draw() {
    // Only a row whose m_visible is exactly 1 draws, and the layout takes the row's position each
    // time, so moving the row moves every part with it.
    if (m_visible != 1) return;
    m_layout.m_x = m_x;
    m_layout.m_y = m_y;
    m_layout.Draw();
}

std::string SaveRow::FormatDate(std::time_t time) {
    if (time == 0) return {};
    std::tm local{};
    if (!localtime_r(&time, &local)) return {};
    const int year = local.tm_year + 1900;
    // A year outside four digits would make the text longer than twelve characters, which ShowDate
    // would then treat as no date.
    if (year < 0 || year > 9999) return {};
    // Room for any int the compiler cannot rule out, though the fields are in range.
    char text[64];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d", year, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

void SaveRow::ShowCell(const char* part, const SaveLoadUVData::Cell& cell) {
    // Only image boards that have a quad take a cell. The stored u, v and the quad's source
    // position are both set, so the two agree.
    auto* board = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(part));
    if (!board || !board->m_quad) return;
    board->m_board.u = cell.first;
    board->m_board.v = cell.second;
    board->m_quad->SetSourcePosition(cell.first, cell.second);
}

void SaveRow::ShowDigit(const char* part, const SaveLoadUVData& cells, int digit) {
    if (digit == -1)
        ShowCell(part, m_blankCell);
    else if (digit >= 0 && digit < static_cast<int>(cells.m_cells.size()))
        ShowCell(part, cells.m_cells[static_cast<std::size_t>(digit)]);
}

void SaveRow::ShowDate(std::time_t time, DateParts& parts) {
    const std::string date = FormatDate(time);
    // A twelve-character date gives each part its own digit; any other length, including the empty
    // text for no date, blanks every part.
    for (std::size_t i = 0; i < std::size(parts); ++i)
        ShowDigit(parts[i], m_dateCells, date.size() == std::size(parts) ? date[i] - '0' : -1);
}

void SaveRow::ShowNumber(int number, NumberParts& parts) {
    char digits[16];
    // "%03d" pads to three digits: 7 gives "007"; 1234 gives "1234", of which only "123" reaches
    // the three parts; -5 gives "-05", whose '-' fails the '0' test and leaves the first part as
    // it was.
    std::snprintf(digits, sizeof digits, "%03d", number);
    for (std::size_t i = 0; i < std::size(parts) && digits[i] != '\0'; ++i)
        if (digits[i] >= '0') ShowDigit(parts[i], m_numberCells, digits[i] - '0');
}

void SaveRow::ShowNewMark(int shown) {
    Objects::Object* mark = m_layout.FindPart(kNewMark);
    if (!mark) return;
    mark->m_opacity = shown ? 255 : 0;
    mark->m_visible = shown ? 1 : 0;
}

bool SaveRow::IsInsidePart(const char* part, float left, float top, const Input::Point& position) {
    Objects::Object* area = m_layout.FindPart(part);
    if (!area) return false;
    // Left and top are truncated toward zero. The box includes its left and top edges but not its
    // right and bottom ones, so a point at exactly x + width is outside.
    const int x = Objects::TruncateToInt(left);
    const int y = Objects::TruncateToInt(top);
    return position.x >= x && position.x < x + area->GetWidth() && position.y >= y &&
           position.y < y + area->GetHeight();
}

SaveRowReader::SaveRowReader() {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    // The statement is prepared once, so every row a screen reads reuses it through Reset.
    if (databases)
        m_query = databases->m_saveData.Prepare(
            "SELECT savedate, day, route FROM playdata WHERE id = ? ");
}

SaveRowReader::~SaveRowReader() = default;

bool SaveRowReader::Read(int id, SaveRow& row) {
    // These are cleared first so that a failed read leaves no values from an earlier row.
    row.m_saveTime = 0;
    row.m_route = 0;
    row.m_unavailable = 0;
    if (!m_query || !m_query->Reset() || !m_query->BindInt(1, id) || !m_query->Step()) {
        // A query that stepped to its end found no row, so the slot is empty rather than
        // unavailable. Any other failure marks the row unavailable and drops the statement, and
        // after that every later Read fails at once and also reports the row as unavailable.
        row.m_unavailable = m_query && m_query->IsDone() ? 0 : 1;
        if (row.m_unavailable) m_query.reset();
        return false;
    }
    std::string date;
    m_query->ColumnText(0, date);
    // A date that does not read shows blank; the row keeps its save and the page goes on.
    row.m_saveTime = Variable::PlayData::ParseSaveDate(date).value_or(0);
    if (!row.m_saveTime) Debug::DebugManager::Log("bad save date(" + std::to_string(id) + ")");
    row.m_route = m_query->ColumnInt(2);
    return true;
}

}  // namespace Scenes
