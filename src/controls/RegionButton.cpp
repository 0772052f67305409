/*
 * Builds polygon-hit buttons from existing layout buttons. CreateFromButton copies the look into a
 * new RegionButton and gives it two regions, and HitTest picks one of them by the button's state.
 */
#include "controls/RegionButton.h"

namespace Controls {

void RegionButton::CreateFromButton(const Button& source, RegionButton& button, int count,
                                    const Input::Point* points) {
    button.m_name = source.m_name;
    button.m_image = source.m_image;
    button.m_clickSound = source.m_clickSound;
    button.m_x = source.m_x;
    button.m_y = source.m_y;
    button.m_normal = source.m_normal;
    button.m_hoverBoard = source.m_hoverBoard;
    button.m_pressed = source.m_pressed;
    button.m_disabled = source.m_disabled;
    button.m_mode = kEnlargeMode;
    button.Initialize();
    // Both regions are made after Initialize and from the same points, so the active region
    // matches the idle one until SetActiveRegion replaces it.
    button.m_normalRegion = std::make_unique<PolygonRegion>(points, count);
    button.SetActiveRegion(points, count);
    button.m_enabled = 1;
}

void RegionButton::SetActiveRegion(const Input::Point* points, int count) {
    m_activeRegion = std::make_unique<PolygonRegion>(points, count);
}

bool RegionButton::HitTest(int x, int y) {
    if (m_activeRegion && m_state != StateNormal) return m_activeRegion->Contains(x, y);
    return m_normalRegion && m_normalRegion->Contains(x, y);
}

}  // namespace Controls
