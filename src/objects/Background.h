// A board that fades in or out and glides to a target point over a number of frames; the play
// scene's backgrounds. Fades and moves count frames, not time, and go on without a quad.
#pragma once

#include "objects/BoardObject.h"
#include "utility/IncrementCalculator.h"

namespace Objects {

class Background : public BoardObject {
public:
    enum FadeState { kFadeNone = 0, kFadeIn = 1, kFadeOutAndDelete = 2, kFadeOutAndKeep = 3 };

    // The fade step of the state, then StepMove.
    void Update() override;
    // Curve mode 1 starts slowly, 2 ends slowly, others are linear. A move over N frames
    // takes N + 1 updates, the first leaving the object where it is; N = 0 jumps on the next
    // update.
    void MoveTo(int targetX, int targetY, int curveMode, int frames);
    void StepMove();

    int m_fadeState = kFadeNone;
    int m_moveFramesLeft = -1;  // below 0: no move
    float m_targetX = 0;
    float m_targetY = 0;
    int m_fadeStep = 0;
    Utility::IncrementCalculator m_moveX;
    Utility::IncrementCalculator m_moveY;
};

}  // namespace Objects
