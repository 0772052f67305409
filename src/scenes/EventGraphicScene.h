// The screen that shows the event picture the scenario is showing, opened from the play
// scene's click window: the page's images (together possibly wider or taller than the
// screen, then centred) and its clickable regions, each playing a voice. The close button
// "sp_graphic_click_x" (or a right click) goes back to the play scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/BoardPtr.h"
#include "scenes/EventGraphicTables.h"
#include "scenes/Scene.h"

namespace Scenes {

class EventGraphicScene : public Scene {
public:
    static constexpr const char* kClassName = "EventGraphicScene";
    static constexpr const char* kLayout = "SP_Graphic_click";
    static constexpr const char* kCloseButton = "sp_graphic_click_x";
    enum Mode : std::int32_t { kNoMode = -1, kClickMode = 1 };
    enum Axis : std::int32_t { kFits = 0, kWide = 1, kTall = 2 };
    static constexpr int kVoiceChannel = 2;

    using InfoRow = EventGraphicTables::Page;
    using ClickRegion = EventGraphicTables::Region;
    struct Image {
        Objects::BoardPtr board;
        int x = 0;
        int y = 0;
    };
    struct Offset {
        int x = 0;
        int y = 0;
    };

    // The opener sets the scene up.
    void Initialize() override {}
    void Finalize() override;
    // The images at their place plus the offset, then the layout.
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    // The layout, the event's pages and page `display` (from 0).
    void Setup(const std::string& eventName, int display);
    // Shows or hides the layout's buttons for the mode and silences a region's voice.
    void SetMode(int mode);
    // Nothing for a page at or past the page count.
    void ShowPage(int page);
    // The first region under the point, where it is on screen now; null when none.
    const ClickRegion* FindRegion(const Input::Point& position) const;

    std::int32_t m_mode = kNoMode;
    std::int32_t m_axis = kFits;
    std::int32_t m_scrollIndex = 1;
    Offset m_scrollPositions[3]{};  // start, centre, end
    int m_page = 0;
    int m_pageCount = 0;
    Offset m_offset;
    std::vector<InfoRow> m_infoRows;
    std::vector<ClickRegion> m_regions;
    std::vector<Image> m_images;
    std::string m_playingSound;

private:
    void ReadInfoRows(const std::string& eventName);
    void ReadRegions(const std::string& eventName, int page);
    void ComputeScroll();
    void ShowButtonsForMode();
    void StopSound();
    // Whether the point is over one of the layout's shown buttons.
    bool IsOverButton(const Input::Point& position) const;
};

}  // namespace Scenes
