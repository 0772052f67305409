// One cut of a timed board table: a board that waits `delay` frames, shows for `duration`
// frames at its row's scale, then ends. The smoke adds a flash and a drift to the states.
#pragma once

#include <cstdint>

#include "objects/BoardPtr.h"

namespace Effects {

struct EffectCut {
    enum State {
        kShowing = 0,
        kWaiting = 2,
        kEnded = 3,
        kFlashWaiting = 4,
        kFlashing = 5,
        kDriftWaiting = 6,
        kDrifting = 7,
    };

    // Writes the opacity into the board, when it has one.
    void SetOpacity(int opacity);

    Objects::BoardPtr m_board;
    std::int32_t m_x = 0;  // kept by the smoke only
    std::int32_t m_y = 0;
    float m_scale = 1.0f;
    float m_targetScale = 1.0f;
    float m_opacity = 0.0f;  // the smoke's flash and drift only
    std::int32_t m_delay = 0;
    std::int32_t m_duration = 0;
    std::int32_t m_state = kWaiting;
};

}  // namespace Effects
