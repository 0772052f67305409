// The extras menu, reached from the title once an ending has been seen. Its buttons come from
// the game database (table special_menu): each row names a layout button, the class of the
// room it opens and the button's hit polygon. A room opens over the menu and returns to it;
// the menu's own back returns to the title. A caption board shows the hovered item's caption.
// Main thread only.
#pragma once

#include <vector>

#include "scenes/Scene.h"
#include "scenes/game/SpecialItem.h"

namespace Scenes {

class SpecialMenuScene : public Scene {
public:
    static constexpr const char* kClassName = "SpecialMenuScene";
    static constexpr const char* kLayoutName = "SP_Menu";
    static constexpr const char* kCaptionBoard = "textbox";
    // The caption board has a cell for each of the first this many items.
    static constexpr int kCaptionedItems = 6;

    void Initialize() override;
    void Finalize() override;
    // The caption of the first hovered or pressed item, in row order; cell (0, 0) for none, and
    // for an item past the captioned ones.
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    // Back to the opener, or to a new title.
    void Back(Controls::Control* sender) override;

    // The rows of special_menu, all of them; a log line when some have no caption.
    void LoadItems();
    void CreateButtons();
    // Opens the room the clicked item names, over the menu.
    void OnItem(Controls::Control* sender);

    std::vector<SpecialItem> m_items;
    // The polygon button of each item, null where the layout has none or an earlier item named
    // the same button; parts of the layout.
    std::vector<Controls::Control*> m_buttons;
};

}  // namespace Scenes
