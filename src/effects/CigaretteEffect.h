// "タバコ": cigarette smoke rising. One picture is cut into strips 10 pixels high that share its
// texture; each strip sways on a sine wave a frame behind the one above it, and the whole
// picture rises a pixel a frame. Layer 16; stays until cleared.
#pragma once

#include <vector>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class CigaretteEffect : public Effect {
public:
    static constexpr int kStripHeight = 10;
    static constexpr float kSway = 15.0f;  // pixels to either side

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 16; }

    // The whole picture: never drawn, it holds the texture the strips show.
    Objects::BoardPtr m_image;
    std::vector<Objects::BoardPtr> m_strips;
    std::vector<int> m_phases;  // one per strip
};

}  // namespace Effects
