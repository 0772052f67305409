/*
 * Registers five particle effects, each with an Initialize that makes its particles with random
 * speed, place, wait and scale, and an Update that advances them. Particles come from the base's
 * AddParticle and live in m_particles. Each particle keeps its own state and countdown: it waits
 * hidden or still until the countdown runs out, then moves on every update. Sparkles and orbs move
 * their x and y and re-centre their board. Petals and confetti move their animation's object
 * position instead, and go back above the screen once they pass the bottom.
 */
#include "effects/DriftingParticleEffects.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "drawing/TextureBoard.h"
#include "effects/CharacterKeys.h"
#include "effects/EffectManager.h"
#include "effects/EffectResources.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

using Objects::StopMotionAnimation;
using Objects::TruncateToInt;
using Utility::RandomBelow;

const EffectRegistration<KiraEffect> kKira(Utility::Utf8ToString("キラキラ"));
const EffectRegistration<SakuraEffect> kSakura(Utility::Utf8ToString("桜"));
const EffectRegistration<ConfettiEffect> kConfetti(Utility::Utf8ToString("紙ふぶき"));
const EffectRegistration<PoltergeistEffect> kPoltergeist(Utility::Utf8ToString("ポルターガイスト"));
const EffectRegistration<TokoyoEffect> kTokoyo(Utility::Utf8ToString("常世"));

// These effects centre their particles as 64 x 64 frames.
constexpr int kFrameSize = 64;
// The game height: the bottom that rising sparkles re-enter from, and the limit that falling
// pieces must pass.
constexpr int kScreenHeight = 576;

// Adds the float speed to the integer position and truncates, so any fractional part of a speed is
// dropped on each update; the speeds set in this file are whole numbers.
void Move(AnimationParticle& particle) {
    particle.x = TruncateToInt(static_cast<float>(particle.x) + particle.dx);
    particle.y = TruncateToInt(static_cast<float>(particle.y) + particle.dy);
}

// Falling pieces move their animation's object position; the board stays where it was made.
void MoveObject(AnimationParticle& particle) {
    Move(particle);
    particle.animation->m_x = static_cast<float>(particle.x);
    particle.animation->m_y = static_cast<float>(particle.y);
    particle.animation->Update();
}

// A piece without its animation has no scale to pass the screen by: it is never recycled.
bool BelowScreen(const AnimationParticle& particle) {
    // Positions are in unscaled coordinates, so the bottom lies at 576 divided by the scale: a
    // petal at scale 1/6 leaves past y 3456.
    const Drawing::TextureBoard* board = particle.Board();
    return board && static_cast<float>(particle.y) > kScreenHeight / board->m_scale;
}

}  // namespace

// The hero text or empty text picks the hero's animation. A nonzero character number n picks
// "LoveCH0" followed by n, so 3 gives LoveCH03. Any other text gives the png name.
std::string KiraEffect::AnimationName(const std::string& argument) {
    if (argument.empty() || argument == Utility::Utf8ToString("主人公")) return "LoveUp01";
    if (const int number = CharacterNumber(argument)) return "LoveCH0" + std::to_string(number);
    return "koukan_up_ch01.png";
}

void KiraEffect::Initialize() {
    const std::string animation = AnimationName(m_argument);
    for (int i = 0; i < kCount; ++i) {
        AnimationParticle& sparkle = AddParticle(animation);
        sparkle.dx = 0;
        // The speed is negative, so sparkles rise, and at least 4 per update. x spreads 800 wide
        // around 512, and y is 138 plus a random part below 300.
        sparkle.dy = static_cast<float>(-std::max(RandomBelow(10), 4));
        sparkle.x = TruncateToInt(static_cast<float>(RandomBelow(800) - 400) + 512.0f);
        sparkle.y = RandomBelow(300) + 138;
        sparkle.countdown = RandomBelow(90);
        sparkle.WaitUnseen(0.8f, StopMotionAnimation::kLooping);
    }
}

void KiraEffect::Update() {
    for (const auto& sparkle : m_particles) {
        // State 0 waits hidden until the countdown drops below 1, then shows at full opacity.
        // State 1 rises, keeps the board centred on the 64-pixel frame and wraps to the bottom
        // once it passes the top.
        if (sparkle->state == 0) {
            if (--sparkle->countdown < 1) {
                sparkle->SetOpacity(255);
                sparkle->state = 1;
            }
        } else if (sparkle->state == 1) {
            Move(*sparkle);
            sparkle->CentreBoard(kFrameSize, kFrameSize);
            sparkle->animation->Update();
            if (sparkle->y < 0) sparkle->y = kScreenHeight;  // re-enters from the bottom
        }
    }
}

void SakuraEffect::Initialize() {
    static constexpr std::array<const char*, 3> kKinds{"sakura_eff_01", "sakura_eff_02",
                                                       "sakura_eff_04"};
    for (int i = 0; i < kCount; ++i) {
        AnimationParticle& petal = AddParticle(kKinds[static_cast<std::size_t>(RandomBelow(3))]);
        // dx is odd and negative (-1, -3, ...), so every petal drifts left. The scale of 1 over 5
        // or more keeps petals small, and they start at y -100, above the top.
        petal.dx = static_cast<float>(-(2 * RandomBelow(6) + 1));
        petal.dy = static_cast<float>(std::max(RandomBelow(12), 4));
        petal.x = RandomBelow(1024);
        petal.y = -100;
        petal.SetOpacity(200);
        const float scale = 1.0f / static_cast<float>(RandomBelow(4) + 5);
        petal.countdown = RandomBelow(90);
        petal.state = 0;
        petal.PlaceBoard(petal.x, -100, scale);
        petal.Start(StopMotionAnimation::kLooping);
    }
}

void SakuraEffect::Update() {
    for (const auto& petal : m_particles) {
        if (petal->state == 0) {
            // A waiting petal does not move. A recycled petal keeps state 1, so it falls again at
            // once from x 200 plus a random part.
            if (--petal->countdown < 1) petal->state = 1;
            continue;
        }
        MoveObject(*petal);
        if (BelowScreen(*petal)) {
            petal->x = RandomBelow(1024) + 200;
            petal->y = -100;
        }
    }
}

void ConfettiEffect::Initialize() {
    static constexpr std::array<const char*, 3> kKinds{"kami01", "kami02", "kami03"};
    // Red, green, blue, white, yellow, cyan, magenta.
    static constexpr std::array<std::uint32_t, 7> kColours{
        0xFFFF3232, 0xFF32FF32, 0xFF3232FF, 0xFFFFFFFF, 0xFFFFFF32, 0xFF32FFFF, 0xFFFF32FF};
    for (int i = 0; i < kCount; ++i) {
        // s sets both the piece's shrink and the width of its x range. Positions are unscaled, so
        // with s = 4 x runs from 256 across 4096 units, which still spans the screen once scaled.
        const int s = RandomBelow(4) + 3;
        AnimationParticle& piece = AddParticle(kKinds[static_cast<std::size_t>(RandomBelow(3))]);
        piece.dx = static_cast<float>(-(2 * RandomBelow(5) + 1));
        // Odd-numbered pieces replace the first speed with one from -10 upward, so half the pieces
        // drift left faster.
        if (i % 2 == 1) piece.dx = static_cast<float>(RandomBelow(5) - 10);
        piece.dy = static_cast<float>(std::max(RandomBelow(16), 6));
        piece.SetColours(kColours[static_cast<std::size_t>(RandomBelow(7))]);
        if (Drawing::TextureBoard* board = piece.Board())
            board->m_scale = 1.0f / static_cast<float>(s);
        piece.x = RandomBelow(TruncateToInt(static_cast<float>(s) * 1024.0f)) + 256;
        // Pieces start well above the top: a draw of 0 gives -420 and larger draws start higher,
        // so the pieces arrive spread out.
        piece.y = (-21 - RandomBelow(20)) * 20;
        piece.Start(StopMotionAnimation::kLooping);
    }
}

void ConfettiEffect::Update() {
    for (const auto& piece : m_particles) {
        MoveObject(*piece);
        if (BelowScreen(*piece)) {
            // Recycling draws a new range m but keeps the board scale set in Initialize; y
            // restarts at -405 or higher.
            const int m = RandomBelow(4) + 3;
            piece->x = RandomBelow(m * 1024) + 256;
            piece->y = (-81 - RandomBelow(20)) * 5;
        }
    }
}

void RisingOrbEffect::AddOrbs(int count, const std::string& animationName, int speedRange,
                              int minimumSpeed) {
    for (int i = 0; i < count; ++i) {
        AnimationParticle& orb = AddParticle(animationName);
        // dx is at least minimumSpeed and dy at most -minimumSpeed, so every orb moves right and
        // up; with range 3 and minimum 1, both speeds are 1 or 2 in size.
        orb.dx = static_cast<float>(std::max(RandomBelow(speedRange), minimumSpeed));
        orb.dy = static_cast<float>(std::min(-RandomBelow(speedRange), -minimumSpeed));
        orb.x = RandomBelow(1024) - 128;
        orb.y = RandomBelow(300) + 288;
        orb.countdown = RandomBelow(90);
        orb.WaitUnseen(1.0f, StopMotionAnimation::kStopped);
    }
}

void RisingOrbEffect::UpdateOrbs() {
    for (const auto& orb : m_particles) {
        if (orb->state == 0) {
            // This wait ends at zero, and only here does the orb's animation start, since AddOrbs
            // leaves it stopped.
            if (--orb->countdown <= 0) {
                orb->SetOpacity(255);
                orb->Start(StopMotionAnimation::kLooping);
                orb->state = 2;
            }
        } else if (orb->state == 2) {
            Move(*orb);
            orb->CentreBoard(kFrameSize, kFrameSize);
            orb->animation->Update();
            if (orb->y < 0) {  // hidden, to rise again from lower down after a wait
                orb->x = RandomBelow(1024) - 256;
                orb->y = kScreenHeight - RandomBelow(300);
                orb->SetOpacity(0);
                // After the first random wait, each later wait is a fixed 60 updates.
                orb->countdown = 60;
                orb->state = 0;
            }
        }
    }
}

// The orbs are added before the veil board, so they exist even when the veil cannot be made and
// the effect gives up.
void PoltergeistEffect::Initialize() {
    AddOrbs(kCount, "GlowCL00", 3, 1);
    m_light.reset(CreateScreenBoard(0xFFFF0000));
    if (!m_light) {
        GiveUp("no board for the veil");
        return;
    }
    m_lightState = 0;
}

void PoltergeistEffect::Finalize() {
    RisingOrbEffect::Finalize();
    m_light.reset();
}

void PoltergeistEffect::Update() {
    if (m_light) {
        // Case 0 shows the veil at 128 and moves to 3. Case 3 counts down from 10 and darkens the
        // veil when the count goes below 0, 11 updates later. Case 1 waits at least 10 updates at
        // random before case 0 shows the veil again.
        switch (m_lightState) {
            case 0:
                SetBoardOpacity(m_light.get(), 128);
                m_lightCountdown = 10;
                m_lightState = 3;
                break;
            case 3:
                if (--m_lightCountdown < 0) {
                    SetBoardOpacity(m_light.get(), 0);
                    m_lightState = 1;
                    m_lightCountdown = RandomBelow(100) + 10;
                }
                break;
            case 1:
                // The sound announces every veil after the first.
                if (--m_lightCountdown < 0) {
                    m_lightState = 0;
                    PlayEffectSound("se_03_011");
                }
                break;
            default:
                break;
        }
    }
    UpdateOrbs();
}

void PoltergeistEffect::Draw() {
    // The veil is drawn first, so the orbs appear over it.
    if (m_light) m_light->Draw();
    RisingOrbEffect::Draw();
}

void TokoyoEffect::Initialize() {
    // A kind is drawn for each glow to keep the order of the numbers, though all three kinds
    // show the same animation.
    for (int i = 0; i < kCount; ++i) {
        (void)RandomBelow(3);
        // Range 6 with minimum 2 gives speeds of at least 2 in size.
        AddOrbs(1, "LoveUp02", 6, 2);
    }
}

}  // namespace Effects
