// The blood splash ("血しぶき"), the closing iron grille ("鉄格子") and the lightning strike
// at a position ("電撃"): single sprite sequences on an alpha blend.
#pragma once

#include "effects/SpriteSequenceEffect.h"

namespace Effects {

// Seven frames; the argument picks angle, place and flip ("縦右" the default, "縦左",
// "横右", "横左", or degrees), placed from the position layer's x anchor.
class BloodSplashEffect : public SpriteSequenceEffect {
protected:
    void Build() override;
};

// Zooms in while fading in, jolts and then stays until it is removed: never finished.
class IronGrilleEffect : public SpriteSequenceEffect {
protected:
    void Build() override;
};

// Twenty-one frames, three updates each, at the position layer's anchor.
class ThunderForPositionEffect : public SpriteSequenceEffect {
protected:
    void Build() override;
};

}  // namespace Effects
