#include "controls/PolygonRegion.h"

namespace Controls {

PolygonRegion::PolygonRegion(const Input::Point* points, int count) {
    if (points != nullptr && count > 0) {
        m_points.assign(points, points + count);
    }
}

bool PolygonRegion::Contains(int x, int y) const {
    // Crossing count of a ray towards +x through the pixel centre; half-open in y so that a
    // vertex on the ray counts once.
    const double px = x + 0.5;
    const double py = y + 0.5;
    bool inside = false;
    const std::size_t count = m_points.size();
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const Input::Point& a = m_points[i];
        const Input::Point& b = m_points[j];
        if ((a.y > py) != (b.y > py)) {
            const double crossX = a.x + (py - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            if (px < crossX) inside = !inside;
        }
    }
    return inside;
}

}  // namespace Controls
