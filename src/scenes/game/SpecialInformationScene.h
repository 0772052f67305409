// The information screen of the extras: each row of the game database's table
// special_information turns a layout button into a polygon button that opens a web address
// in the desktop's browser. Only http and https addresses are opened; anything else is
// refused with a log line. The screen stays; back returns to the extras menu. Main thread only.
#pragma once

#include <vector>

#include "scenes/Scene.h"
#include "scenes/game/SpecialItem.h"

namespace Scenes {

class SpecialInformationScene : public Scene {
public:
    static constexpr const char* kClassName = "SpecialInformationScene";
    static constexpr const char* kLayoutName = "SP_Information";

    void Initialize() override;
    void Finalize() override;
    void DrawScene(Platform::GpuDevice* device) override;

    void LoadItems();
    // Opens the link of the clicked item.
    void OnItem(Controls::Control* sender);

    std::vector<SpecialItem> m_items;
};

}  // namespace Scenes
