// A sprite sheet described by a frame file (".frm"), each frame shown for a number of
// milliseconds, optionally mirrored; effects use it for particles and hit flashes.
//
// Frame file, little-endian, in the texture folder's "Animation\": int32 n and n bytes of the
// sheet image's name (raw CP932, cut at a zero byte); int32 sheet width, sheet height, frame
// width, frame height; int32 frame count; that many {int32 duration in ms, int32 second
// value}. Cells go row by row from the sheet's top-left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/BoardPtr.h"
#include "objects/Object.h"

namespace Objects {

class StopMotionAnimation : public Object {
public:
    enum PlayMode { kStopped = 0, kLooping = 1, kOnce = 2 };

    ~StopMotionAnimation() override { Reset(); }

    // Counts the clock on the current frame; past the last frame, returns to frame 0 and a
    // single play stops there.
    void Update() override;
    // The current cell translated by position plus offset times the parent; the quad's
    // colours and opacity are its owner's.
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    // Reads the frame file of the name and makes a quad of one cell from the sheet; false for
    // an empty name or a frame file that is missing or malformed (logged). A missing sheet
    // image still loads, with no quad.
    bool Load(const std::string& name);
    // Fills the fields from the frame file; `imagePath` receives the sheet's full path.
    bool ReadFrameFile(const std::string& name, std::string& imagePath);
    // Points the quad at the frame's cell, mirrored as the flags say.
    void SetFrameSource(int frame);
    void Reset();

    int m_sheetWidth = 0;
    int m_sheetHeight = 0;
    int m_frameWidth = 0;
    int m_frameHeight = 0;
    std::vector<int> m_durations;
    std::vector<int> m_secondValues;
    int m_frameCount = 0;
    int m_currentFrame = 0;
    int m_playMode = kStopped;
    std::uint32_t m_lastSwitch = 0;
    int m_flipVertical = 0;
    int m_flipHorizontal = 0;  // wins over m_flipVertical
    BoardPtr m_quad;
};

}  // namespace Objects
