// A strip of rectangles cut from one image, each frame shown for a number of updates.
// Accessories and characters carry lists of them (read from object files); a character also
// blends the current frame into its composed picture. Effects build their own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/Board.h"
#include "objects/BoardPtr.h"
#include "objects/Object.h"

namespace Platform {
class GpuTexture;
}

namespace Objects {

// One frame: its rectangle, and the updates it stays current beyond the first.
class AnimationParts {
public:
    virtual ~AnimationParts() = default;

    int m_duration = 0;
    Board m_board;
};

class Animation : public Object {
public:
    enum PlayMode { kStopped = 0, kLooping = 1, kOnce = 2, kFinished = 3 };

    // The first frame's size (0 without frames).
    int GetWidth() override;
    int GetHeight() override;
    // Makes the quad once, at the first frame's size, from the image; needs a frame and an
    // image name.
    void Initialize() override;
    // Counts updates on the current frame; a frame of duration d stays d + 1 updates. Past
    // the last frame, looping returns to 0 and any other mode holds the last frame (mode 3).
    void Update() override;
    // The current frame under the quad rule; clears the changed flag.
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    // Blends the current frame of `source` onto `destination` at the animation's position
    // (truncated toward zero), clipped to both textures; clears the changed flag. Nothing
    // while invisible or without a current frame.
    void ComposeInto(Platform::GpuTexture& source, Platform::GpuTexture& destination);
    // Looping play from frame 0, shown.
    void Restart();
    // The current frame, or null when the index is outside the frames.
    const AnimationParts* GetCurrentPart() const;

    std::string m_imageName;  // full image path, set by the owner before Initialize
    std::vector<std::unique_ptr<AnimationParts>> m_parts;
    BoardPtr m_quad;
    int m_playMode = kStopped;
    int m_currentFrame = 0;
    int m_frameTimer = 0;
    int m_changed = 1;  // the shown frame may have changed since the last draw or compose
};

}  // namespace Objects
