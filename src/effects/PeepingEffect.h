// "覗き": a peephole mask over the screen on layer 16 ("Effect\覗き\nozoki.png"), shown at
// once and kept until the script starts "覗き" again with the argument "off"; the mask then
// grows while it fades, 10 of opacity and 0.01 of scale an update, and the effect ends when
// it is gone. A missing picture ends the effect at once.
#pragma once

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class PeepingEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override { m_board.reset(); }
    void Update() override;
    void Draw() override;
    // True once the mask is gone, or when there never was one.
    bool IsFinished() override;
    int GetLayer() override { return 16; }
    bool IsSwitchedOff() const override { return m_off; }

    Objects::BoardPtr m_board;
    bool m_off = false;
};

}  // namespace Effects
