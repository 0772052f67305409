// 浮遊: the last character, board or event picture of the position's layer (or a character
// named by the position) floats on two slow sine curves about the layer's default position
// until the effect is cleared, and is then put back there. A layer that is still empty is
// searched again every update.
#pragma once

#include <cstdint>

#include "effects/Effect.h"

namespace Effects {

class FloatingEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override {}
    bool IsFinished() override { return false; }
    int GetLayer() override { return 0; }
    // The target at its base, where a save should find it.
    void PutAtRest() override;

private:
    void FindTarget();

    int m_baseX = 0;
    int m_baseY = 0;
    int m_frame = 0;
    std::uint64_t m_target = 0;  // the target's serial; 0 until one is found
    float m_amplitudeX = 15.0f;
    float m_amplitudeY = 7.0f;
};

}  // namespace Effects
