/*
 * The extras menu: Initialize loads the special_menu rows, gives each distinct button name a
 * polygon button, and restarts the first animation of every accessory part. m_buttons stays
 * index-aligned with m_items (null for a repeated name or a failed swap), so Update can pick the
 * caption cell of the first item whose button is not in its normal state. OnItem sends the names
 * "!_title" and "!_quit" to confirmations; any other name creates the scene class its row names
 * and pushes it over the menu.
 */
#include "scenes/game/SpecialMenuScene.h"

#include <algorithm>
#include <string>

#include "controls/Accessory.h"
#include "controls/Button.h"
#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "objects/BoardObject.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered = RegisterSceneClass(
    SpecialMenuScene::kClassName, [] { return std::make_unique<SpecialMenuScene>(); });

// Caption cells of the board "textbox": none hovered, then items 1 to 6 in row order.
constexpr Input::Point kNoCaption{0, 0};
constexpr Input::Point kCaptions[SpecialMenuScene::kCaptionedItems] = {
    {0, 40}, {0, 120}, {0, 80}, {0, 160}, {0, 200}, {0, 240}};

// The points up to the first whose x is -1.
int PolygonSize(const SpecialItem& item) {
    // The x value -1 ends the polygon: points with x values 10, 20, -1, 5 give 2; no -1 gives 4,
    // and a leading -1 gives 0.
    const auto end = std::find_if(item.points.begin(), item.points.end(),
                                  [](const Input::Point& point) { return point.x == -1; });
    return static_cast<int>(end - item.points.begin());
}

}  // namespace

void SpecialMenuScene::Initialize() {
    Scene::Initialize();
    LoadShownLayout(kLayoutName);
    BindSystemButtons();
    LoadItems();
    CreateButtons();
    // Runs on every Initialize, so each accessory's first animation starts over whenever the menu
    // is built.
    for (const auto& part : m_layout.GetParts()) {
        auto* accessory = dynamic_cast<Controls::Accessory*>(part.get());
        if (Objects::Animation* animation = accessory ? accessory->GetPart(0) : nullptr)
            animation->Restart();
    }
}

void SpecialMenuScene::LoadItems() {
    m_items = LoadSpecialItems("select * from special_menu", 1);
    // Only a log line: rows past the sixth still get buttons, just no captions.
    if (m_items.size() > static_cast<std::size_t>(kCaptionedItems))
        Debug::DebugManager::Log("special_menu: " + std::to_string(m_items.size()) +
                                 " rows, only the first " + std::to_string(kCaptionedItems) +
                                 " have captions\n");
}

void SpecialMenuScene::CreateButtons() {
    // One entry is pushed per item, null included, so m_buttons[i] always belongs to m_items[i].
    m_buttons.clear();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const SpecialItem& item = m_items[i];
        m_buttons.push_back(
            IsButtonOfEarlierItem(m_items, i, "special_menu")
                ? nullptr
                : CreateSpecialItemButton(m_layout, item, PolygonSize(item),
                                          Controls::MakeHandler(this, &SpecialMenuScene::OnItem)));
    }
}

void SpecialMenuScene::Finalize() {
    // The pointers refer to layout parts, so they are dropped before the base Finalize.
    m_buttons.clear();
    Scene::Finalize();
    m_items.clear();
}

void SpecialMenuScene::Update() {
    m_layout.Update();
    auto* caption = dynamic_cast<Objects::BoardObject*>(m_layout.FindPart(kCaptionBoard));
    // Without the caption board, or without its quad, the caption stays as it is.
    if (!caption || !caption->m_quad) return;
    Input::Point cell = kNoCaption;
    // The first button in row order that is not in its normal state wins; null entries and
    // controls that are not Buttons are skipped. A hovered seventh row stops the search but keeps
    // cell (0, 0).
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const auto* button = dynamic_cast<const Controls::Button*>(m_buttons[i]);
        if (button && button->m_state != Controls::Button::StateNormal) {
            if (i < std::size(kCaptions)) cell = kCaptions[i];
            break;
        }
    }
    caption->m_quad->SetSourcePosition(cell.x, cell.y);
}

void SpecialMenuScene::OnItem(Controls::Control* sender) {
    if (!sender) return;
    // These names are handled before the row lookup, so a row's target is never used for them.
    if (sender->m_name == "!_title") {
        ConfirmTitle(sender);
        return;
    }
    if (sender->m_name == "!_quit") {
        ConfirmQuit(sender);
        return;
    }
    const auto item =
        std::find_if(m_items.begin(), m_items.end(),
                     [sender](const SpecialItem& row) { return row.button == sender->m_name; });
    SceneManager* scenes = SceneManager::GetInstance();
    if (item == m_items.end() || item->target.empty() || !scenes) return;
    // The target is a registered scene class name; an unknown one is logged and nothing opens.
    Scene* room = scenes->CreateScene(item->target);
    if (!room) {
        Debug::DebugManager::Log("special_menu: no screen of the class " + item->target + "\n");
        return;
    }
    scenes->PushScene(room, this);
}

void SpecialMenuScene::Back(Controls::Control* /*sender*/) {
    if (SceneManager* scenes = SceneManager::GetInstance()) scenes->ReturnOrGoToTitle(this);
}

void SpecialMenuScene::DrawScene(Platform::GpuDevice* device) {
    ApplyCamera(m_camera, device);
    m_layout.Draw();
    m_objectManager.Draw();
}

}  // namespace Scenes
