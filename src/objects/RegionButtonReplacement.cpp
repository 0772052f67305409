/*
 * Replaces a layout's button with a RegionButton built from it and the given polygon points. The
 * old part is taken out, finalised and destroyed, and the new one, owned by the layout, is
 * returned.
 */
#include "objects/RegionButtonReplacement.h"

#include <memory>

#include "controls/RegionButton.h"
#include "objects/LayoutObject.h"

namespace Utility {

Controls::RegionButton* ReplaceWithRegionButton(Objects::LayoutObject& layout,
                                                const std::string& name, const Input::Point* points,
                                                int count) {
    auto* old = dynamic_cast<Controls::Button*>(layout.FindPart(name));
    if (!old) return nullptr;
    auto button = std::make_unique<Controls::RegionButton>();
    // Copied while the old button still exists.
    Controls::RegionButton::CreateFromButton(*old, *button, count, points);
    std::unique_ptr<Objects::Object> taken = layout.TakePart(old);
    taken->Finalize();
    taken.reset();
    Controls::RegionButton* result = button.get();
    layout.InsertPartAfter(name, button.release(), "");
    return result;
}

}  // namespace Utility
