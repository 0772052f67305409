// Many small copies of one picture streaking across the screen, each moved every frame by
// its velocity and sent back once it has left the screen.
//
//   "雨"            RainEffect       300 drops falling; "斜め" slants them to the left. Stands
//                                    on the layer its position names (16 without one).
//   "雨ふりはじめ"  RainStartEffect  three drops for the argument's milliseconds, in whole
//                                    seconds of 60 frames (default 1000), on layer 16
//   "疾走"          RunEffect        50 horizontal speed streaks racing right, on layer 2
//
// Random numbers come from Utility::Random in the order each Initialize lists them.
#pragma once

#include <vector>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

struct RainDrop {
    enum State { kMoving = 0, kWaiting = 1 };  // a drop moving falls, a streak races

    Objects::BoardPtr board;
    int x = 0;
    int y = 0;
    float dx = 0.0f;
    float dy = 0.0f;
    int delay = 0;
    int state = kMoving;
};

// Owns the drops, draws them in order and releases them.
class DropEffect : public Effect {
public:
    void Finalize() override { m_drops.clear(); }
    void Draw() override;

    std::vector<RainDrop> m_drops;

protected:
    // One rain drop of the kind (1 straight, 2 slanted) at (x, y); false, with the effect
    // given up, when its picture is missing.
    bool AddRainDrop(int kind, int x, int y);
    // Moves a falling drop by its velocity and centres its board there; true once the drop has
    // passed the bottom of the screen.
    static bool FallPastBottom(RainDrop& drop, int kind);
    // Back above the top of the screen at a new random x.
    static void RestartAtTop(RainDrop& drop, int kind);
};

class RainEffect : public DropEffect {
public:
    static constexpr int kCount = 300;

    void Initialize() override;
    void Update() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return m_layerIndex; }

    int m_layerIndex = 16;
    int m_kind = 1;  // 1 straight, 2 slanted
};

class RainStartEffect : public DropEffect {
public:
    static constexpr int kCount = 3;
    static constexpr int kFinished = 3;
    static constexpr int kRestartDelay = 60;  // frames a drop waits above the screen

    void Initialize() override;
    void Update() override;
    bool IsFinished() override { return m_state == kFinished; }
    int GetLayer() override { return 16; }

    int m_state = 0;
    int m_remainingFrames = 0;
};

class RunEffect : public DropEffect {
public:
    static constexpr int kCount = 50;

    void Initialize() override;
    void Update() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 2; }
};

}  // namespace Effects
