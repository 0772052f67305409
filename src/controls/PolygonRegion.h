// A polygon hit region with the alternate (even-odd) fill rule, in game coordinates.
#pragma once

#include <vector>

#include "input/IMouseListener.h"

namespace Controls {

class PolygonRegion {
public:
    PolygonRegion(const Input::Point* points, int count);

    // A point on a left or top edge is inside, one on a right or bottom edge outside, as
    // with a box.
    bool Contains(int x, int y) const;

private:
    std::vector<Input::Point> m_points;
};

}  // namespace Controls
