// Base of the effects made of sprite-sheet particles: it owns the particles in creation order,
// draws them in that order and releases them in Finalize. A particle whose animation cannot be
// loaded has no board: it neither shows nor plays, the particles that loaded are shown, and
// the effect runs its course as usual (each missing animation is logged once).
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
    // Appends a particle of the animation, with or without its board.
    AnimationParticle& AddParticle(const std::string& animationName);
    // True when every particle is in `state`, and when there is none.
    bool AllInState(int state) const;

    std::vector<std::unique_ptr<AnimationParticle>> m_particles;

private:
    std::vector<std::string> m_missing;  // animations already logged as missing
};

}  // namespace Effects
