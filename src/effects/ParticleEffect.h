// Base of the effects made of sprite-sheet particles: it owns the particles in creation order,
// draws them in that order and releases them in Finalize. An animation that cannot be loaded
// gives the effect up (one log line, ended at the next removal of finished effects) instead of
// leaving it running without anything to show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/AnimationParticle.h"
#include "effects/Effect.h"

namespace Effects {

class ParticleEffect : public Effect {
public:
    void Finalize() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 16; }

    const std::vector<std::unique_ptr<AnimationParticle>>& Particles() const { return m_particles; }

protected:
    // Appends a particle of the animation; null, with the effect given up, when the
    // animation has no board.
    AnimationParticle* AddParticle(const std::string& animationName);
    // True when every particle is in `state`, and when there is none.
    bool AllInState(int state) const;

    std::vector<std::unique_ptr<AnimationParticle>> m_particles;
};

}  // namespace Effects
