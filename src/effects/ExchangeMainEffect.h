// Base of the four transition mains: they cover the screen from the snapshot, hold the
// cover while the scenario rebuilds the scene, and reveal it once their end asks. The start
// effects make them, the end effects find them on the top layer by script name.
#pragma once

#include <cstdint>

#include "effects/ExchangeEffect.h"

namespace Effects {

class ExchangeMainEffect : public ExchangeEffect {
public:
    // The snapshot, then the cover object.
    void Finalize() override;
    // The main's objects stand on the top layer, which draws them.
    void Draw() override {}
    bool IsFinished() override { return m_finished != 0; }
    // What the main's end effect asks of it.
    virtual void RequestEnd() = 0;

    std::int32_t m_step = 0;
    std::int32_t m_finished = 0;
    std::int32_t m_endRequested = 0;  // the sweep's done flag
    TopLayerObject m_cover;

protected:
    // The cover or the reveal is complete: the scenario waiting on the transition goes on.
    static void ReleaseScenario();
    // The cover object as a plain quad of the game size in one opaque colour, not placed.
    void CreatePlainCover(const char* name, std::uint32_t color, int opacity);
};

}  // namespace Effects
