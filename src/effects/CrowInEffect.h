// "カラス出現": a crow flying in across the top of the screen, fading as it flies, while two
// feathers drift down. "左" brings it from the left, mirrored; anything else from the right.
#pragma once

#include "effects/SpriteSequenceEffect.h"

namespace Effects {

class CrowInEffect : public SpriteSequenceEffect {
protected:
    void Build() override;
};

}  // namespace Effects
