// 背景フェード: starts the fade of every background of the position's layer of the play
// scene ("in", "out", "in_fast", anything else a fast out); the backgrounds fade themselves,
// and the effect is finished once every one of them is done or gone.
#pragma once

#include <cstdint>
#include <list>

#include "effects/Effect.h"

namespace Effects {

class BackgroundFadeEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override { m_targets.clear(); }
    // Drops the backgrounds that have left the scene.
    void Update() override;
    void Draw() override {}
    bool IsFinished() override;
    int GetLayer() override;

private:
    std::list<std::uint64_t> m_targets;  // the backgrounds' serials
};

}  // namespace Effects
