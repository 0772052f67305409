// "波動": rings sent out from the centre of the screen at a fixed interval; each grows until it
// is far larger than the screen and is then dropped. Argument: interval in milliseconds
// 100..5000; speed 1..1000 (growth per frame in thousandths of the ring's size); number of
// rings 1..100. A bad argument is reported and ends the effect at once; the effect ends when
// its last ring is dropped. Rings are "Effect\波動\wave01.png" and "wave02.png" in turn, in the
// texture folder. Layer 16.
#pragma once

#include <cstdint>
#include <vector>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class HadouEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override { m_rings.clear(); }
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return m_finished; }
    int GetLayer() override { return 16; }

    int m_repeatCount = 0;
    std::uint32_t m_interval = 0;  // milliseconds
    std::uint32_t m_lastRing = 0;  // the clock when the last ring was made; 0 before the first
    bool m_finished = true;
    int m_ringsMade = 0;
    float m_growth = 0.1f;  // added to every ring's scale per frame
    std::vector<Objects::BoardPtr> m_rings;

private:
    // A new ring at the centre of the game picture; false when its image cannot be shown.
    bool AddRing();
};

}  // namespace Effects
