// A button whose hit test is a polygon: one region while idle and, when set, another in every
// other state. Screens swap some layout buttons for these.
#pragma once

#include <memory>

#include "controls/Button.h"
#include "controls/PolygonRegion.h"

namespace Controls {

class RegionButton : public Button {
public:
    // Copies name, image, click sound, position and the four boards of `source` into
    // `button`, gives it the enlarge mode, initialises it and gives it both regions from the
    // points.
    static void CreateFromButton(const Button& source, RegionButton& button, int count,
                                 const Input::Point* points);

    void SetActiveRegion(const Input::Point* points, int count);
    // No opacity test.
    bool HitTest(int x, int y) override;

    std::unique_ptr<PolygonRegion> m_normalRegion;
    std::unique_ptr<PolygonRegion> m_activeRegion;
};

}  // namespace Controls
