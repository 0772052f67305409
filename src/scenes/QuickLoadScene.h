// The quick-load screen: the quick-save ring (ids 100 to 199) as a scrolling column of rows
// with the newest quick save at the bottom of the view; a click on a row that holds a quick
// save asks and then resumes it (LoadSavedGame). The play scene opens it over a copy of its
// last frame, which it hands over as the background.
#pragma once

#include <memory>
#include <vector>

#include "scenes/QuickLoadPlayData.h"
#include "scenes/Scene.h"

namespace Controls {
class Scrollbar;
}

namespace Scenes {

class QuickLoadScene : public Scene {
public:
    static constexpr const char* kClassName = "QuickLoadScene";
    static constexpr const char* kLayoutName = "ADV_qload";
    // The list covers the whole ring.
    static constexpr int kListSize = 100;

    // Makes the rows, as many as the setting "quickLoadItemCount" (at most the list's size).
    QuickLoadScene();
    ~QuickLoadScene() override;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    void OnDialogResult(const std::string& id, int result) override;

    void OnLeftButtonUp(const Input::Point& position) override;
    void OnWheel(int delta) override;
    void OnMouseMove(const Input::Point& position) override;

    // The quick saves stored, 0 when they cannot be counted.
    static int CountQuickSaves();
    void RefreshSlots();
    void SetScrollPosition(int first);
    void OnPageUp(Controls::Control* sender);
    void OnLineUp(Controls::Control* sender);
    void OnLineDown(Controls::Control* sender);
    void OnPageDown(Controls::Control* sender);
    void OnScrollbarChanged(Controls::Control* sender);
    void OnSlotButton(Controls::Control* sender);

    int m_rowCount = 0;
    std::vector<std::unique_ptr<QuickLoadPlayData>> m_rows;
    int m_first = 0;                             // the list index of the top row
    Controls::Scrollbar* m_scrollbar = nullptr;  // the layout's, or null
    std::unique_ptr<Objects::Object> m_background;

private:
    void CreateScrollButtons();
    void BindSlots();
    void BindScrollbar();
    // The largest first index.
    int LastFirst() const { return kListSize - m_rowCount; }
    void ScrollTo(int first);
};

}  // namespace Scenes
