// "画面揺らぎ": the still images (board objects) of the layer the position names are cut into
// strips 5 pixels high that sway sideways on a sine wave, each strip a step behind the one
// above, on layer 1. Once every swaying strip is fully shown the image itself is hidden; it is
// shown again when the script starts "画面揺らぎ" with the argument "off" (the strips then fade
// out) or when the effect is ended. The strips hold the image's texture, so they stay
// drawable if the image is deleted meanwhile, and the image is touched only while it still
// stands in the scene.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/BoardBatch.h"
#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Objects {
class BoardObject;
}

namespace Effects {

class WaveEffect : public Effect {
public:
    static constexpr int kStripHeight = 5;

    void Initialize() override;
    // Shows the image again when the effect goes while it is hidden.
    void Finalize() override;
    void Update() override;
    void Draw() override;
    // No strips, or every strip faded out.
    bool IsFinished() override;
    int GetLayer() override { return 1; }
    bool IsSwitchedOff() const override { return m_off; }

    std::uint64_t m_target = 0;  // the serial of the layer's last image
    bool m_off = false;
    bool m_hidTarget = false;  // this wobble hid the target
    std::vector<Objects::BoardPtr> m_strips;
    std::vector<int> m_phases;  // one per strip; a strip sways from phase 0
    // The strips share their image's texture: one draw call for all of them.
    Drawing::BoardBatch m_batch;

private:
    // Cuts one image into strips; false (after giving up) when a strip cannot be made.
    bool CutIntoStrips(Objects::BoardObject& image);
    // The target while it still stands in the owner's scene, else null.
    Objects::BoardObject* PresentTarget() const;
};

}  // namespace Effects
