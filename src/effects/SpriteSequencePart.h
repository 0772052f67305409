// One timed sprite of a sprite sequence: an image board that waits `delay` updates, then runs
// for `duration` updates (-1: endless) while its scale, angle and opacity move linearly from
// their start values to their end values.
//
// A picture that cannot be loaded leaves the part without a board; everything that would
// touch the board then skips it.
#pragma once

#include <cstdint>
#include <string>

#include "objects/BoardPtr.h"

namespace Effects {

struct SpriteSequencePart {
    enum State { kRunning = 0, kWaiting = 2, kDone = 3 };

    SpriteSequencePart(std::string imagePath, int x, int y, float scaleFrom, float scaleTo,
                       float angle, float spin, std::uint8_t alphaFrom, std::uint8_t alphaTo,
                       int delay, int duration);

    // Writes the opacity, truncated and clamped to 0..255, into the board.
    void SetBoardOpacity(float alpha);

    Objects::BoardPtr m_board;
    std::string m_imagePath;
    int m_x;
    int m_y;
    float m_scale;
    float m_scaleTo;
    float m_angle;  // radians, about the board's centre
    float m_spin;   // radians per running update
    std::uint8_t m_alphaFrom;
    std::uint8_t m_alphaTo;
    int m_delay;
    int m_duration;
    int m_counter = 0;  // waiting updates, then running updates
    int m_state = kWaiting;
    float m_scaleStep;
    float m_alphaStep;
    float m_alpha;  // before clamping
};

}  // namespace Effects
