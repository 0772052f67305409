/*
 * Keeps the particles that Draw and Finalize walk in creation order. AddParticle appends every
 * particle, whether or not it loaded, but logs each missing animation name only once, however many
 * particles ask for it.
 */
#include "effects/ParticleEffect.h"

#include <algorithm>

namespace Effects {

void ParticleEffect::Finalize() {
    for (const auto& particle : m_particles) particle->Finalize();
    m_particles.clear();
}

void ParticleEffect::Draw() {
    for (const auto& particle : m_particles) particle->animation->Draw();
}

AnimationParticle& ParticleEffect::AddParticle(const std::string& animationName) {
    auto particle = AnimationParticle::Create(animationName);
    if (!particle->Board() &&
        std::find(m_missing.begin(), m_missing.end(), animationName) == m_missing.end()) {
        m_missing.push_back(animationName);
        GoOnWithout("no animation " + animationName);
    }
    m_particles.push_back(std::move(particle));
    // The reference points at the heap particle that the unique_ptr owns, not at the vector slot.
    // It therefore stays valid as later additions grow the vector, until Finalize clears it.
    return *m_particles.back();
}

bool ParticleEffect::AllInState(int state) const {
    return std::all_of(m_particles.begin(), m_particles.end(),
                       [state](const auto& particle) { return particle->state == state; });
}

}  // namespace Effects
