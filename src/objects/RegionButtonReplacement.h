// Swaps a layout's button for a polygon-region copy of itself; used by the screens whose
// buttons are not rectangles.
#pragma once

#include <string>

#include "input/IMouseListener.h"

namespace Controls {
class RegionButton;
}
namespace Objects {
class LayoutObject;
}

namespace Utility {

// The new button, now the layout's last part under the same name; null, with the layout
// unchanged, when the layout has no button of that name.
Controls::RegionButton* ReplaceWithRegionButton(Objects::LayoutObject& layout,
                                                const std::string& name, const Input::Point* points,
                                                int count);

}  // namespace Utility
