// "トランジション": shows or hides an image pixel by pixel in the order of a greyscale rule
// image. Argument: image name; rule image name; speed 1..100; threshold (the band of rule
// values moving at once) 1..128; "Show" or "Hide". Both images live in the texture folder's
// "Effect\トランジション\" as PNG. A bad argument is reported and ends the effect at once;
// the effect ends by itself when a step changes nothing. Layer 16.
//
// The image is loaded into a texture of the effect's own, not through the board manager's
// sharing by path: the transition rewrites the texture's alpha, which must not reach other
// boards showing the same picture.
#pragma once

#include "effects/Effect.h"
#include "objects/BoardPtr.h"
#include "utility/TransitionCalculator.h"

namespace Effects {

class TransitionEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override { m_board.reset(); }
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return m_finished; }
    int GetLayer() override { return 16; }

    Objects::BoardPtr m_board;
    Utility::TransitionCalculator m_calculator;
    bool m_finished = true;

private:
    // Makes the board from a texture of its own; false when the image cannot be loaded.
    bool MakeBoard(const std::string& path);
};

}  // namespace Effects
