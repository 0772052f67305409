// The extras' gallery. Every picture the player has met is a thumbnail, ten to a page; the
// first page also carries the opening and the ending movie. A click on one that is unlocked
// shows it in the viewer or plays it, over the gallery. Opening the gallery records in "all02"
// and "complete" whether the collection is whole. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "scenes/Scene.h"
#include "scenes/game/EventGraphicItem.h"

namespace Scenes {

class SpecialGraphicScene : public Scene {
public:
    static constexpr const char* kClassName = "SpecialGraphicScene";
    static constexpr const char* kLayoutName = "SP_Graphic";
    static constexpr const char* kCaptionPart = "sp_gallery_txt";
    static constexpr const char* kPreviousButton = "save_load_left";
    static constexpr const char* kNextButton = "save_load_down";
    static constexpr int kItemsPerPage = 10;
    // One page button polygon per page exists, so no more pages than this are shown.
    static constexpr int kMaxPages = 6;
    static constexpr int kFrontLayer = 24;

    static std::unique_ptr<Scene> Create();

    void Initialize() override;
    void Finalize() override;
    // The layout, then every item.
    void Update() override;
    // The layout, the items, then the layers (the caption above the items).
    void DrawScene(Platform::GpuDevice* device) override;
    // Back from a movie, which took every sound: the music on top of the stack again.
    void Resume() override;

    // The layout first, then every item.
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    // "all02" becomes 1 once every picture has been seen at least once.
    void CheckAllUnlocked();
    void CountPages();
    void CreateButtons();
    // Nothing outside 0 to the page count; the current items stay when the table cannot be
    // read.
    void ShowPage(int page);
    void ClearItems();
    void OnPageButton(Controls::Control* sender);
    void OnPreviousPage(Controls::Control* sender);
    void OnNextPage(Controls::Control* sender);
    // Opens the item's picture or movie over the gallery.
    void OnItem(Controls::Control* sender);

    std::vector<std::unique_ptr<EventGraphicItem>> m_items;
    std::int32_t m_pageCount = 0;
    std::int32_t m_page = -1;
    bool m_movieShown = false;  // a movie was pushed over the gallery and has not returned

private:
    // Sets up an item where the layout places the object of that name, and appends it; false
    // when the layout has no such object.
    bool AddItem(const std::string& placeholder, int movie, const std::string& eventName,
                 int number);
    // Runs `call` on every item of the page, in order.
    template <typename Call>
    void ForEachItem(Call call);
};

}  // namespace Scenes
