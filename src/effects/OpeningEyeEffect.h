// "目を開く": the view through eyelids that fade in, blink open, settle and slide off the
// screen, in four phases; the effect ends by itself on its 313th update. The lids are
// "mewohirakuTop.png" and "mewohirakuBottom.png" in the texture folder's "Effect/目を開く/".
// Without an owner scene it builds nothing and stays, drawing nothing, until a clear; a lid
// without its picture is not drawn while the phases run. Either logs a line. Layer 16.
#pragma once

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class OpeningEyeEffect : public Effect {
public:
    enum Phase { kNothing = 0, kFadeIn = 1, kOpen = 2, kSlideOut = 3, kDone = 4 };

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return m_finished; }
    int GetLayer() override { return 16; }

    int m_counter = 0;
    bool m_finished = false;
    int m_phase = kNothing;
    Objects::BoardPtr m_top;
    Objects::BoardPtr m_bottom;

private:
    void MoveLids(int topY, int bottomY);
};

}  // namespace Effects
