// 前揺れ: the play scene's camera zooms in at the first update and back out when the effect
// ends, 11 updates later; "fast" zooms less and quicker. Outside a play scene it holds still.
#pragma once

#include "effects/Effect.h"

namespace Drawing {
class MovableCamera;
}

namespace Effects {

class ScaleShakeEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override {}
    bool IsFinished() override { return m_counter > 10; }
    int GetLayer() override { return 0; }

private:
    // The current scene's movable camera when the current scene is a play scene.
    static Drawing::MovableCamera* PlayCamera();

    int m_counter = 0;
    int m_speed = 0;  // 0 slow, 1 fast
};

}  // namespace Effects
