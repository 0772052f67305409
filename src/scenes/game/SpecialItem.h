// The rows of the extras tables that name a layout button, what its click opens and its hit
// polygon; each row's button is swapped for a polygon button bound to the screen's handler.
// Shared by the extras menu and the information screen. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls/Control.h"
#include "input/IMouseListener.h"

namespace Objects {
class LayoutObject;
}

namespace Scenes {

struct SpecialItem {
    std::string button;
    std::string target;
    std::array<Input::Point, 4> points{};
};

// One item per row, in result order: the button name, the target and the eight polygon
// integers are the columns from `firstColumn` on. No items when the query cannot run.
std::vector<SpecialItem> LoadSpecialItems(const std::string& sql, int firstColumn);

// Whether an earlier item names the same button, with a log line under `table` when it does.
// Such an item gets no button of its own: a click and a caption go to the first item of a
// name, and swapping the button once more would free the one the first item holds.
bool IsButtonOfEarlierItem(const std::vector<SpecialItem>& items, std::size_t index,
                           std::string_view table);

// Swaps the item's layout button for an enabled polygon button over its first `count` points
// whose click goes to `onClick`; null, with the layout unchanged, without such a button.
Controls::Control* CreateSpecialItemButton(Objects::LayoutObject& layout, const SpecialItem& item,
                                           int count, std::unique_ptr<Controls::Handler> onClick);

}  // namespace Scenes
