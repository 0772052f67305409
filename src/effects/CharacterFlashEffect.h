// キャラ光る: a white glow in the shape of the first character of the position's layer,
// rising to the peak opacity (the argument, 0..255, else 255) over 60 updates and falling
// over 10. The silhouette is cut once, into a texture of the effect's own, and stays where
// the character stood. Without a character, or without its picture, it draws nothing and
// stays until a clear.
#pragma once

#include "effects/Effect.h"
#include "objects/BoardPtr.h"
#include "utility/IncrementCalculator.h"

namespace Objects {
class Character;
}

namespace Effects {

class CharacterFlashEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override { m_silhouette.reset(); }
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return m_finished != 0; }
    int GetLayer() override { return 16; }

private:
    // White where the character is drawn, transparent elsewhere, in a texture only this
    // effect holds: the shared picture of white.png is read, never written.
    void MakeSilhouette(Objects::Character& character);

    Objects::BoardPtr m_silhouette;
    int m_finished = 0;
    Utility::IncrementCalculator m_calculator;
    int m_step = 0;
    int m_phase = 1;  // 1 rising, 2 falling
    int m_peak = 255;
};

}  // namespace Effects
