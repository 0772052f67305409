// A plain coloured quad that fades by itself, 32 per frame; the play scene's black cover. Its
// creator makes the quad and sets the quad's colours and opacity directly.
#pragma once

#include "objects/BoardPtr.h"
#include "objects/Object.h"

namespace Objects {

class ColorBoard : public Object {
public:
    enum FadeState { kFadeNone = 0, kFadeIn = 1, kFadeOut = 2 };
    static constexpr int kFadeStep = 32;

    void Finalize() override { m_quad.reset(); }
    // State 1 fades in until 255 (state 0), state 2 fades out and at 0 queues the object for
    // deletion. Nothing without a quad.
    void Update() override;
    // The quad under the translation, with the quad's own colours and opacity.
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }
    // True once the quad's opacity has reached its end.
    bool StepFadeIn();
    bool StepFadeOut();

    int m_fadeState = kFadeNone;
    BoardPtr m_quad;
};

}  // namespace Objects
