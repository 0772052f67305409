// 赤く点滅: a red overlay over the whole screen that pulses up to half opacity and down,
// rests for 10 updates, and starts again until a clear command removes it.
#pragma once

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class RedBlinkEffect : public Effect {
public:
    enum Phase { kRising = 0, kFalling = 1, kHolding = 2 };

    void Initialize() override;
    void Finalize() override { m_board.reset(); }
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 19; }

private:
    Objects::BoardPtr m_board;
    int m_hold = 0;
    int m_phase = kRising;
};

}  // namespace Effects
