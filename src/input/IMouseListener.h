// Receives the mouse events of a frame. Positions are game coordinates of the frame's pointer.
#pragma once

#include <cstdint>

namespace Input {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

class IMouseListener {
public:
    virtual void OnLeftButtonDown(const Point& /*position*/) {}
    virtual void OnLeftButtonUp(const Point& /*position*/) {}
    virtual void OnRightButtonDown(const Point& /*position*/) {}
    virtual void OnRightButtonUp(const Point& /*position*/) {}
    // 120 per wheel notch, positive away from the user.
    virtual void OnWheel(int /*delta*/) {}
    virtual void OnMouseMove(const Point& /*position*/) {}

protected:
    ~IMouseListener() = default;
};

}  // namespace Input
