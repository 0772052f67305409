// The drifting particle effects: looping sprite-sheet particles that fill the screen and
// recycle themselves until the effect is removed by name, cleared or the scenario ends.
//
//   "キラキラ"          KiraEffect        40 sparkles rising; the argument picks the character
//   "桜"                SakuraEffect      30 cherry petals falling to the left
//   "紙ふぶき"          ConfettiEffect    30 tinted confetti pieces falling to the left
//   "ポルターガイスト"  PoltergeistEffect 5 rising orbs under a flickering red veil, with a sound
//   "常世"              TokoyoEffect      20 rising glows
//
// Random numbers come from Utility::Random in the order each Initialize lists them, so a
// fixed seed gives fixed placements. Every effect stands on layer 16.
#pragma once

#include <string>

#include "effects/ParticleEffect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class KiraEffect : public ParticleEffect {
public:
    static constexpr int kCount = 40;
    void Initialize() override;
    void Update() override;
    // The animation of a character name ("" is the hero).
    static std::string AnimationName(const std::string& argument);
};

class SakuraEffect : public ParticleEffect {
public:
    static constexpr int kCount = 30;
    void Initialize() override;
    void Update() override;
};

class ConfettiEffect : public ParticleEffect {
public:
    static constexpr int kCount = 30;
    void Initialize() override;
    void Update() override;
};

// Orbs that wait their countdown hidden, then rise until they leave the top, hide and start
// again lower down; the poltergeist's and the other world's particles.
class RisingOrbEffect : public ParticleEffect {
protected:
    // Makes `count` orbs of the animation with horizontal speed at least `minimumSpeed` and
    // below `speedRange`, rising as fast.
    void AddOrbs(int count, const std::string& animationName, int speedRange, int minimumSpeed);
    void UpdateOrbs();
};

class PoltergeistEffect : public RisingOrbEffect {
public:
    static constexpr int kCount = 5;
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;

    Objects::BoardPtr m_light;  // the red veil over the whole game area
    int m_lightState = 0;       // 0 show, 3 showing, 1 dark
    int m_lightCountdown = 0;
};

class TokoyoEffect : public RisingOrbEffect {
public:
    static constexpr int kCount = 20;
    void Initialize() override;
    void Update() override { UpdateOrbs(); }
};

}  // namespace Effects
