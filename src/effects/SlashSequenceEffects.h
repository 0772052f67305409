// The sword flash ("一閃"), the slash ("斬撃") and the sword stroke ("刀"): single sprite
// sequences placed from the x anchor of the layer their position names and turned by a
// direction word or an angle in degrees.
#pragma once

#include "effects/SpriteSequenceEffect.h"

namespace Effects {

class DoubleAttackSlashEffect;

// Six frames, 1.1 times their size, on an additive blend; "右" (the default) 180 degrees,
// "左" 0.
class AttackFlashEffect : public SpriteSequenceEffect {
protected:
    void Build() override;
};

// The flash's timing with its own frames at their size; "右" (the default) 130 degrees,
// "左" 50.
class AttackSlashEffect : public SpriteSequenceEffect {
protected:
    void Build() override;

private:
    friend class DoubleAttackSlashEffect;  // builds its two slashes itself
};

// One picture fading in, resting and fading out; "左" draws it upside down.
class SlashEffect : public SpriteSequenceEffect {
protected:
    void Build() override;
};

}  // namespace Effects
