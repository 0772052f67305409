/*
 * Helpers shared by the extras screens: LoadSpecialItems reads one SpecialItem per result row,
 * IsButtonOfEarlierItem finds a repeated button name, and CreateSpecialItemButton swaps a layout
 * button for a RegionButton bound to the screen's click handler. Screens call them in that order,
 * skipping the swap for repeated names.
 */
#include "scenes/game/SpecialItem.h"

#include <algorithm>

#include "controls/RegionButton.h"
#include "debug/DebugManager.h"
#include "io/DataBaseManager.h"
#include "objects/RegionButtonReplacement.h"
#include "sqlite/PreparedStatement.h"

namespace Scenes {

std::vector<SpecialItem> LoadSpecialItems(const std::string& sql, int firstColumn) {
    std::vector<SpecialItem> items;
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (!databases) return items;
    const auto query = databases->m_gameData.Prepare(sql);
    // A statement that cannot be prepared is null, so the loop never runs and the result is empty.
    while (query && query->Step()) {
        SpecialItem& item = items.emplace_back();
        query->ColumnText(firstColumn, item.button);
        query->ColumnText(firstColumn + 1, item.target);
        // With first column 1, point i reads columns 3 + 2i and 4 + 2i: point 0 from columns 3 and
        // 4, point 3 from columns 9 and 10.
        for (int i = 0; i < 4; ++i)
            item.points[i] = {query->ColumnInt(firstColumn + 2 + 2 * i),
                              query->ColumnInt(firstColumn + 3 + 2 * i)};
    }
    return items;
}

bool IsButtonOfEarlierItem(const std::vector<SpecialItem>& items, std::size_t index,
                           std::string_view table) {
    // Only the items before index are searched, so the first item of a name gets false and keeps
    // the button.
    const auto end = items.begin() + static_cast<std::ptrdiff_t>(index);
    const std::string& name = items[index].button;
    if (std::none_of(items.begin(), end,
                     [&name](const SpecialItem& item) { return item.button == name; }))
        return false;
    Debug::DebugManager::Log(std::string(table) + ": row " + std::to_string(index + 1) +
                             " names the button " + name + " of an earlier row, which keeps it\n");
    return true;
}

Controls::Control* CreateSpecialItemButton(Objects::LayoutObject& layout, const SpecialItem& item,
                                           int count, std::unique_ptr<Controls::Handler> onClick) {
    Controls::RegionButton* button =
        Utility::ReplaceWithRegionButton(layout, item.button, item.points.data(), count);
    // Without a swapped button the handler is never attached and is destroyed along with onClick.
    if (!button) return nullptr;
    button->AddHandler(Controls::EventClick, std::move(onClick));
    button->m_enabled = 1;
    return button;
}

}  // namespace Scenes
