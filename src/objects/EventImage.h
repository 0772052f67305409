// A full-screen event picture (1024x576) that fades in and out on its quad and marks the
// picture as seen in the gallery variables.
#pragma once

#include <string>

#include "objects/BoardPtr.h"
#include "objects/Object.h"

namespace Objects {

class EventImage : public Object {
public:
    enum FadeState { kFadeNone = 0, kFadeIn = 1, kFadeOut = 2 };
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 576;
    static constexpr int kDefaultFadeStep = 16;

    void Finalize() override { m_quad.reset(); }
    // State 1 raises the quad's opacity by the step until 255 (state 0); state 2 lowers it
    // and at 0 queues the object for deletion. Nothing without a quad.
    void Update() override;
    // The quad translated by position plus offset; the parent is ignored, as event pictures
    // always cover the screen.
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    // Replaces the quad with one of the image at full-screen size and opacity 0, fade step
    // 16; the fade state is the caller's. Nothing for an empty path.
    void SetImage(const std::string& path);
    // Sets the gallery variable of the image file name to 1 (nothing for other names).
    static void UnlockGallery(const std::string& imageFileName);

    int m_fadeState = kFadeNone;
    BoardPtr m_quad;
    int m_fadeStep = 0;
};

}  // namespace Objects
