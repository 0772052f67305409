// The texel origins of the digit, blank and route cells of the save slots and quick-load rows,
// read from the game database's "saveload_uv" table, one list per row kind and cell type.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Scenes {

class SaveLoadUVData {
public:
    // Cell types of the table.
    enum Type : int { kNumber = 0, kDate = 1, kBlank = 2, kRoute = 3 };
    using Cell = std::pair<std::int32_t, std::int32_t>;  // (u, v)

    // The cells of one kind (0 save slot, 1 quick row) and type, in "order"; the list stays as
    // it was when the statement cannot be prepared.
    void Load(int isQuickLoad, int type);

    std::vector<Cell> m_cells;
};

}  // namespace Scenes
