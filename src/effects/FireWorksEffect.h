// 花火: fireworks behind the characters. A pair of additive burst pictures opens from one
// point, grows and fades, pauses, and bursts again at a random point in random colours, each
// pair with a bang; the first pair opens orange at the screen centre. Never finishes.
#pragma once

#include <array>
#include <cstdint>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class FireWorksEffect : public Effect {
public:
    // One burst picture and its animation.
    struct BurstBoard {
        enum State { kOpening = 0, kPausing = 1, kFading = 2, kDone = 3 };
        Objects::BoardPtr board;
        int x = 0;
        int y = 0;
        float angle = 0.0f;
        float scale = 0.0f;
        float maximumScale = 1.0f;
        float opacity = 255.0f;
        int hold = 0;
        int state = kOpening;
        std::uint32_t color = 0;
    };

    static constexpr std::array<std::uint32_t, 4> kColors{0x00CC9900u, 0x0099CC00u, 0x00CC3300u,
                                                          0x00993399u};

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 2; }

    const std::array<BurstBoard, 2>& GetBursts() const { return m_bursts; }

private:
    static void Step(BurstBoard& burst);
    void Launch();
    static void PlayBang();

    std::array<BurstBoard, 2> m_bursts;
};

}  // namespace Effects
