// One thumbnail of the picture gallery: a picture (with its three-digit number) or one of the
// two movies. It knows its event name and whether it is unlocked; a locked item shows no
// thumbnail and ignores the pointer, a new one (variable 1) shows the "new" mark until it is
// clicked. A click marks the event seen (2) and fires the click event. The gallery owns,
// updates, draws and feeds the items; they are never in a layer. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "controls/Control.h"
#include "objects/LayoutObject.h"

namespace Scenes {

class EventGraphicItem : public Controls::Control {
public:
    static constexpr const char* kPictureLayout = "SP_Graphic_CG";
    static constexpr const char* kMovieLayouts[] = {"sp_graphic_op", "sp_graphic_ed"};
    static constexpr const char* kCompleteEvent = "complete";
    static constexpr int kSeen = 2;

    // Setup builds the item.
    void Initialize() override {}
    void Finalize() override { m_layout.Finalize(); }
    void Update() override { m_layout.Update(); }
    // The layout at the item's place.
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }
    // Unlocked, with a "base" part, and the point inside the base's size at the item's place.
    bool HitTest(int x, int y) override;

    void OnLeftButtonUp(const Input::Point& position) override;
    void OnMouseMove(const Input::Point& position) override;

    // The layout of the kind (movie `number` 0 or 1 has its own), unlock state, "new" mark,
    // thumbnail and, for a picture, the number.
    void Setup(int movie, const std::string& eventName, int number);
    std::string GetEventName() const { return m_eventName; }
    void CheckComplete();
    void UpdateNewMarker();
    void LoadThumbnail();
    void SetNumber(int number);

    Objects::LayoutObject m_layout;
    std::int32_t m_movie = 0;
    std::string m_eventName;
    std::int32_t m_unlocked = 0;

private:
    int EventValue() const;
};

}  // namespace Scenes
