// Shows one gallery picture at a time, with arrows through its pages. Its voice mode silences
// the music and lets the player click a heroine in the picture to hear her; Back or a right
// click first ends that mode, then returns to the gallery. Opened by the gallery (Open, then
// a push). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/BoardPtr.h"
#include "scenes/EventGraphicTables.h"
#include "scenes/Scene.h"

namespace Scenes {

class SpecialEventGraphicViewScene : public Scene {
public:
    static constexpr const char* kClassName = "SpecialEventGraphicViewScene";
    static constexpr const char* kLayoutName = "SP_Illust";
    static constexpr const char* kBackButton = "Illust_back";
    static constexpr const char* kNextButton = "Illust_next";
    static constexpr const char* kClickButton = "!_cgclick";
    static constexpr int kMusicChannel = 0;
    static constexpr int kVoiceChannel = 2;

    using Page = EventGraphicTables::Page;
    using ClickRect = EventGraphicTables::Region;

    static std::unique_ptr<Scene> Create();

    // Sets the viewer up for one event, showing its first page; the gallery calls it before
    // the push, so Initialize has nothing left to do.
    void Open(const std::string& eventName);
    void Initialize() override {}
    void Finalize() override;
    // The page image, then the layout; the layers are not drawn.
    void DrawScene(Platform::GpuDevice* device) override;
    // In click mode only leaves it; otherwise silences the voice and returns.
    void Back(Controls::Control* sender) override;

    // In click mode a region under the pointer plays its voice; the layout always gets it.
    void OnLeftButtonUp(const Input::Point& position) override;
    // In click mode only leaves it.
    void OnRightButtonUp(const Input::Point& position) override;
    // The hand over a region in click mode.
    void OnMouseMove(const Input::Point& position) override;

    void LoadPages(const std::string& eventName);
    void ClearPages() { m_pages.clear(); }
    void LoadClickRects(const std::string& eventName, int page);
    void ClearClickRects() { m_clickRects.clear(); }
    // The picture under the texture folder's "Event\"; none for a name outside it.
    void LoadImage(const std::string& imageFile);
    // Past the last page the viewer returns to its opener (nothing before it was pushed).
    void ShowPage(int page);
    void UpdatePageButtons();
    const ClickRect* HitClickRect(const Input::Point& position) const;
    void CreateButtons();
    void OnBackButton(Controls::Control* sender);
    void OnNextButton(Controls::Control* sender);
    void OnCgClickButton(Controls::Control* sender);

    std::int32_t m_clickMode = 0;
    std::int32_t m_page = 0;
    std::int32_t m_pageCount = 0;
    std::vector<Page> m_pages;
    std::vector<ClickRect> m_clickRects;
    Objects::BoardPtr m_image;
    std::int32_t m_clickButtonShown = 1;

private:
    // Ends the voice mode: its button usable again, the menu music back.
    void LeaveClickMode();
};

}  // namespace Scenes
