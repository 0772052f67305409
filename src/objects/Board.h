// A rectangle of a sprite sheet: the texel origin (u, v) of what is shown and the size of the
// quad that shows it. Read from object and layout files as four int32.
#pragma once

#include <cstdint>

namespace Objects {

class Board {
public:
    Board() = default;
    Board(std::int32_t u, std::int32_t v, std::int32_t width, std::int32_t height)
        : u(u), v(v), width(width), height(height) {}
    virtual ~Board() = default;

    std::int32_t u = 0;
    std::int32_t v = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

}  // namespace Objects
