// The picture gallery and its viewer on a small game tree, opened over a play scene: twenty
// pictures "P01" to "P20" and "complete" (21 rows, three pages), "P01" seen, "P02" new with
// three pages and voice regions, the opening movie new and the ending locked. Item places
// and buttons are where the constants say.
#pragma once

#include <cstdint>
#include <string>

#include "scenes/PlayFixture.h"
#include "scenes/game/EventGraphicItem.h"
#include "scenes/game/SpecialEventGraphicViewScene.h"
#include "scenes/game/SpecialGraphicScene.h"

namespace ScenesTest {

class GalleryFixture : public PlayFixture {
protected:
    static constexpr Input::Point kPreviousButton{905, 425};
    static constexpr Input::Point kNextButton{955, 425};
    static constexpr Input::Point kViewerBack{15, 265};
    static constexpr Input::Point kViewerNext{975, 265};
    static constexpr Input::Point kVoiceMode{920, 470};
    // Where the picture item of place k (1 to 10) and the movie items (1, 2) are.
    static Input::Point ItemPlace(int k) {
        return {20 + 120 * ((k - 1) % 5), 60 + 140 * ((k - 1) / 5)};
    }
    static Input::Point MoviePlace(int m) { return {20 + 120 * (m - 1), 360}; }
    // The centre of the hit polygon of page button p (1 to 6).
    static Input::Point PageButton(int p) { return {974 - 10 * (p - 1), 150 + 40 * (p - 1)}; }

    void SetUp() override;

    // The engine on a play scene with the gallery pushed over it, its first page shown.
    Scenes::SpecialGraphicScene& OpenGallery(const std::string& script = "");
    // The viewer opened on an event and pushed over the current scene.
    Scenes::SpecialEventGraphicViewScene& OpenViewer(const std::string& eventName);
    // A click on an enlarge-mode button, and the frames its animation takes.
    void Press(Input::Point at);
    void Wheel(int notches);

    Scenes::SpecialGraphicScene* Gallery();
    Scenes::SpecialEventGraphicViewScene* Viewer();
    // The item of that event on the shown page; null when it is not there.
    Scenes::EventGraphicItem* Item(const std::string& eventName);
    static int SystemInt(const std::string& name);
    // How often the debug window's log holds the text (CP932).
    static int LogCount(const std::string& text);
    // The pixel of the last drawn frame as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y);
};

}  // namespace ScenesTest
