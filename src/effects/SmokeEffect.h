// "煙": eight puffs of growing size rising from the bottom of the screen, a white flash
// that peaks and fades, and two layers of smoke that drift right, wrapping across the
// screen, and fade out once their time runs low.
#pragma once

#include "effects/BoardTableEffect.h"

namespace Effects {

class SmokeEffect : public BoardTableEffect {
public:
    static constexpr int kDriftDelay = 400;  // frames a drifting layer stays at full strength

protected:
    void Build() override;
    void Step(EffectCut& cut) override;
};

}  // namespace Effects
