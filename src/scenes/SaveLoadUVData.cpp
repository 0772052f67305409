/*
 * Fills m_cells with the (u, v) cells of one row kind and cell type, read from the game database
 * in the table's order.
 */
#include "scenes/SaveLoadUVData.h"

#include "io/DataBaseManager.h"
#include "sqlite/PreparedStatement.h"

namespace Scenes {

void SaveLoadUVData::Load(int isQuickLoad, int type) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!databases) return;
    const auto query = databases->m_gameData.Prepare(
        "select u, v from saveload_uv where is_quick_load = ? and type = ? order by [order]");
    if (!query) return;
    // The list is cleared only once the statement exists, so a failed bind leaves it empty rather
    // than holding the cells of an earlier load.
    m_cells.clear();
    if (!query->BindInt(1, isQuickLoad != 0 ? 1 : 0) || !query->BindInt(2, type)) return;
    while (query->Step()) m_cells.emplace_back(query->ColumnInt(0), query->ColumnInt(1));
}

}  // namespace Scenes
