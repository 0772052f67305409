/*
 * The information screen: after the layout and the system buttons, it loads the rows of
 * special_information and gives each distinct button name a polygon button that clicks into
 * OnItem. OnItem finds the first row with the sender's name and passes its target to
 * Platform::OpenLink, logging a refused or a failed open. The items are loaded before the buttons
 * because the buttons are built from them.
 */
#include "scenes/game/SpecialInformationScene.h"

#include <algorithm>

#include "debug/DebugManager.h"
#include "platform/system.h"
#include "scenes/SceneRegistry.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(SpecialInformationScene::kClassName,
                       [] { return std::make_unique<SpecialInformationScene>(); });

}  // namespace

void SpecialInformationScene::Initialize() {
    Scene::Initialize();
    LoadShownLayout(kLayoutName);
    BindSystemButtons();
    LoadItems();
    // A later row that repeats a button name gets no button; every row here uses all four points
    // of its polygon.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!IsButtonOfEarlierItem(m_items, i, "special_information"))
            CreateSpecialItemButton(m_layout, m_items[i],
                                    static_cast<int>(m_items[i].points.size()),
                                    Controls::MakeHandler(this, &SpecialInformationScene::OnItem));
}

void SpecialInformationScene::LoadItems() {
    // Unlike the menu's table this one has no id column: a row starts with its button.
    m_items = LoadSpecialItems("select * from special_information", 0);
}

void SpecialInformationScene::Finalize() {
    Scene::Finalize();
    m_items.clear();
}

void SpecialInformationScene::OnItem(Controls::Control* sender) {
    if (!sender) return;
    const auto item =
        std::find_if(m_items.begin(), m_items.end(),
                     [sender](const SpecialItem& row) { return row.button == sender->m_name; });
    // An unknown name or an empty target does nothing.
    if (item == m_items.end() || item->target.empty()) return;
    // Only the two failure results write a log line; an opened link leaves the screen as it is.
    switch (Platform::OpenLink(item->target)) {
        case Platform::LinkResult::Opened:
            break;
        case Platform::LinkResult::Refused:
            Debug::DebugManager::Log("special_information: " + item->button +
                                     " links to something other than an http or https "
                                     "address; not opened\n");
            break;
        case Platform::LinkResult::Failed:
            Debug::DebugManager::Log("special_information: xdg-open could not be started for " +
                                     item->target + "\n");
            break;
    }
}

void SpecialInformationScene::DrawScene(Platform::GpuDevice* device) {
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    m_objectManager.Draw();
}

}  // namespace Scenes
