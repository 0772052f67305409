// Marker base of the engine's timekeeping helpers; it carries no state.
#pragma once

namespace Times {

class Timekeeper {
public:
    virtual ~Timekeeper() = default;
};

}  // namespace Times
