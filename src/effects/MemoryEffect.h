// 回想: the frame that marks a remembered scene: a tinted base over the whole screen and a
// frame whose opacity pulses between 64 and 255, until a clear command removes them. The
// argument "夢" hides the base.
#pragma once

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class MemoryEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 19; }

private:
    Objects::BoardPtr m_base;
    Objects::BoardPtr m_frame;
    int m_falling = 0;  // 0 rising, 1 falling
};

}  // namespace Effects
