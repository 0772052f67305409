// The blur family: effects that lay faint copies of every still image (board object) of the
// layer named by their position over it, each copy showing its image a few texels aside.
//   "ぼかし"    eight copies one texel step around, fading in to 40 and staying until "off";
//   "夢世界改"  the same plus a dreamy overlay picture ("Effect\夢世界改\yumesekai.png");
//   "爆発"      eight additive copies pushed 1..8 pixels right, with a short shake of the
//               last image; it ends by itself.
// Copies share their image's texture, so they stay drawable if the image is deleted meanwhile;
// the explosion moves its image only while that image still stands in the layer. A layer
// without images gives no copies and the effect ends at once; a copy that cannot be made ends
// it with one log line. Counts are in updates.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/BoardPicture.h"
#include "effects/Effect.h"
#include "effects/OverlaySwitch.h"
#include "objects/BoardPtr.h"

namespace Objects {
class BoardObject;
}

namespace Effects {

// What the three share: the layer, the copies and a state-driven timeline.
class LayerCopyEffect : public Effect {
public:
    struct Offset {
        int x;
        int y;
    };

    void Finalize() override;
    void Draw() override;
    // No copies (nothing to show, or the "off" instance) ends the effect at once.
    bool IsFinished() override { return m_copies.empty() || m_finished; }
    int GetLayer() override { return m_layer; }

    void SetCopiesOpacity(int opacity);

    std::uint64_t m_target = 0;  // the serial of the layer's last image
    int m_counter = 0;
    bool m_finished = false;
    int m_layer = 25;
    OverlayState m_state = OverlayState::None;
    std::vector<Offset> m_offsets;
    std::vector<Objects::BoardPtr> m_copies;

protected:
    // One copy of every image of the layer per offset, in layer order; false (after giving up)
    // when a copy cannot be made. `additive` blends them additively, `moveBoard` puts the
    // offset into the copy's position instead of its texture rectangle.
    bool CopyLayerImages(bool additive, bool moveBoard);
};

class BlurEffect : public LayerCopyEffect {
public:
    void Initialize() override;
    void Update() override;
    // While held, the copies are laid as one picture (see m_picture); fading, one by one.
    void Draw() override;
    void Finalize() override;
    bool IsSwitchedOff() const override {
        return m_state == OverlayState::TurningOff || m_state == OverlayState::Off;
    }

    // Starts the fade-out of a running one.
    void TurnOff() {
        m_counter = 0;
        m_state = OverlayState::TurningOff;
    }

    // Held, the copies no longer change, but they are eight faint layers blended one after
    // the other into the pixels beneath: a picture of them alone, laid over those pixels in
    // one blend, rounds otherwise (by up to 4 levels under llvmpipe). So the picture is of
    // the whole target with the copies drawn, and it is
    // laid only while the target was given exactly the same beneath them (see BoardPicture);
    // when anything beneath changes, the copies are drawn one by one as while fading. Freed
    // when the fade-out starts: from then on the copies change every frame.
    Drawing::BoardPicture m_picture;

protected:
    // Run after the copies' step while fading in or out; the dream fog fades its overlay.
    virtual void FadeOverlayIn() {}
    virtual void FadeOverlayOut() {}
};

class DreamFogExEffect : public BlurEffect {
public:
    void Initialize() override;
    void Finalize() override;
    void Draw() override;

    Objects::BoardPtr m_overlay;

protected:
    void FadeOverlayIn() override;
    void FadeOverlayOut() override;
};

class ExplosionEffect : public LayerCopyEffect {
public:
    void Initialize() override;
    void Update() override;

private:
    // The target's position, only while it still stands in the layer.
    void MoveTarget(float x, float y);
};

}  // namespace Effects
