/*
 * Four particle effects placed from a layer position: a hit burst, an aura with an optional screen
 * darkening, rising hearts, and a sliding emblem with sparkles. Each Initialize adds
 * AnimationParticles through the ParticleEffect base and sets their place, opacity, countdown and
 * state; each Update steps those per-particle state machines once per frame and advances the
 * animations, and the base's Draw draws them. AnchorX gives the horizontal anchor from the layer a
 * position names. Boards held outside particles, the darkening board and the emblem, are drawn
 * before the particles and released in Finalize after the base's own cleanup.
 */
#include "effects/AnchoredParticleEffects.h"

#include <algorithm>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/CharacterKeys.h"
#include "effects/EffectManager.h"
#include "effects/EffectResources.h"
#include "objects/ObjectManager.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

using Objects::StopMotionAnimation;
using Objects::TruncateToInt;
using Utility::RandomBelow;

const EffectRegistration<AttackEffect> kAttack(Utility::Utf8ToString("攻撃ヒット殴る"));
const EffectRegistration<OuraEffect> kOura(Utility::Utf8ToString("オーラ"));
const EffectRegistration<CharaUpEffect> kCharaUp(Utility::Utf8ToString("キャラ上昇"));
const EffectRegistration<CharaUpIconEffect> kCharaUpIcon(
    Utility::Utf8ToString("キャラ上昇アイコン"));

constexpr char kRiseSound[] = "S_se_007b";
constexpr int kIconWidth = 196;
constexpr int kIconHeight = 80;

}  // namespace

int AnchorX(const std::string& position) {
    const int layer = Objects::ObjectManager::LayerIndexFromName(position);
    // A position that gives an index outside 0 to kLayerCount - 1 anchors at x 0.
    if (layer < 0 || layer >= Objects::ObjectManager::kLayerCount) return 0;
    return Objects::ObjectManager::GetLayerPosition(layer).x;
}

void AttackEffect::Initialize() {
    // No position, no burst.
    if (m_position.empty()) return;
    // Without its animation the burst never sees its run end: it stays until a clear.
    AnimationParticle& burst = AddParticle("attack_w");
    burst.x = AnchorX(m_position);
    burst.y = 256;
    burst.CentreBoard(128, 128);
    burst.SetOpacity(200);
    if (Drawing::TextureBoard* board = burst.Board()) board->m_scale = 2.0f;
    // State 0 means playing; Update moves the burst to state 3 at opacity 0 once its single run
    // stops.
    burst.state = 0;
    burst.Start(StopMotionAnimation::kOnce);
}

void AttackEffect::Update() {
    for (const auto& burst : m_particles) {
        // Only bursts in state 0 advance, so a finished burst's animation is no longer updated.
        if (burst->state != 0) continue;
        burst->animation->Update();
        if (burst->animation->m_playMode == StopMotionAnimation::kStopped) {
            burst->SetOpacity(0);
            burst->state = 3;
        }
    }
}

void OuraEffect::Initialize() {
    // Without a place the aura makes nothing and never finishes: it stays until a clear.
    if (m_position.empty()) {
        GoOnWithout("no position");
        return;
    }
    // Darkening is on only when the argument is exactly 暗転.
    m_darkening = m_argument == Utility::Utf8ToString("暗転");
    AnimationParticle& aura = AddParticle("aura");
    aura.x = AnchorX(m_position);
    aura.y = 320;
    aura.CentreBoard(256, 256);
    aura.SetOpacity(0);
    aura.countdown = 60;
    aura.state = 0;
    aura.SetColours(0xCC222244);
    if (Drawing::TextureBoard* board = aura.Board()) {
        board->m_scale = 2.5f;
        // Blend mode 1 is additive, so the aura brightens what lies under it.
        board->m_blendMode = 1;
    }
    aura.Start(StopMotionAnimation::kLooping);
    if (!m_darkening) return;
    m_darkeningBoard.reset(CreateScreenBoard(0x00000000));
    if (!m_darkeningBoard) {
        GiveUp("no board for the darkening");
        return;
    }
    // The darkening rises 5 per frame to 128, holds, then falls back to 0.
    m_darkeningOpacity = 0;
    m_darkeningState = 0;
    m_darkeningHold = 70;
}

void OuraEffect::Finalize() {
    ParticleEffect::Finalize();
    m_darkeningBoard.reset();
}

void OuraEffect::Update() {
    if (m_darkeningBoard) {
        if (m_darkeningState == 0) {
            // Trace: 0, 5, ..., 125, 130; on the 26th frame it passes 128, is clamped to 128 and
            // holds.
            m_darkeningOpacity = std::min(m_darkeningOpacity + 5, 255);
            if (m_darkeningOpacity > 128) {
                m_darkeningOpacity = 128;
                m_darkeningState = 1;
            }
        } else if (m_darkeningState == 1) {
            // The hold is decremented before the test, so from 70 it goes below 0 on the 71st
            // frame.
            if (--m_darkeningHold < 0) m_darkeningState = 2;
        } else if (m_darkeningState == 2) {
            // From 128 it falls 123, 118, ..., 3, then -2, which is clamped to 0 in state 3 after
            // 26 frames.
            m_darkeningOpacity -= 5;
            if (m_darkeningOpacity < 0) {
                m_darkeningOpacity = 0;
                m_darkeningState = 3;
            }
        }
        // In state 3 the board stays at opacity 0 and is still drawn.
        SetBoardOpacity(m_darkeningBoard.get(), static_cast<float>(m_darkeningOpacity));
    }
    for (const auto& aura : m_particles) {
        if (aura->state == 0) {
            // The aura climbs 10 per frame (26 frames to 255), holds 60 frames, then fades 10 per
            // frame to 0 in state 3.
            aura->opacity += 10;
            if (aura->opacity >= 255) {
                aura->opacity = 255;
                aura->state = 1;
            }
        } else if (aura->state == 1) {
            if (--aura->countdown <= 0) aura->state = 2;
        } else if (aura->state == 2) {
            aura->opacity -= 10;
            if (aura->opacity < 0) {
                aura->opacity = 0;
                aura->state = 3;
            }
        }
        aura->SetOpacity(aura->opacity);
        // The opacity is written and the looping animation advanced in every state, including
        // state 3 at opacity 0.
        aura->animation->Update();
    }
}

void OuraEffect::Draw() {
    if (m_darkeningBoard) m_darkeningBoard->Draw();
    ParticleEffect::Draw();
}

void CharaUpEffect::Initialize() {
    if (m_position.empty()) return;
    const int anchor = AnchorX(m_position);
    for (int i = 0; i < 20; ++i) {
        AnimationParticle& heart = AddParticle("LoveUp01");
        // The integer division makes dx a whole number before the conversion.
        heart.dx = static_cast<float>(RandomBelow(20) / 10);
        // The min with -6 makes every heart start rising by at least 6 per frame.
        heart.dy = static_cast<float>(std::min(-RandomBelow(8), -6));
        const int offset = RandomBelow(200) - 100;
        heart.x = anchor + offset;
        heart.y = RandomBelow(100) + 166;
        // Hearts left of the anchor drift left, the others right.
        if (offset < 0) heart.dx = -heart.dx;
        heart.SetOpacity(255);
        heart.countdown = 60;
        heart.state = 0;
        heart.PlaceBoard(heart.x, heart.y, 0.8f);
        heart.Start(StopMotionAnimation::kLooping);
    }
    // One sound for the whole effect, not one per heart.
    PlayEffectSound(kRiseSound);
}

void CharaUpEffect::Update() {
    for (const auto& heart : m_particles) {
        // The state is read before the countdown, so a heart still moves on the frame it turns to
        // state 3, 61 frames after starting.
        const int noted = heart->state;
        if (--heart->countdown < 0) heart->state = 3;
        if (noted == 0) {
            heart->x = TruncateToInt(static_cast<float>(heart->x) + heart->dx);
            heart->y = TruncateToInt(static_cast<float>(heart->y) + heart->dy);
            // Gravity: dy grows 0.2 per frame, so a heart starting at -6 stops rising after 30
            // frames and then falls.
            heart->dy += 0.2f;
            heart->CentreBoard(64, 64);
        }
        heart->animation->Update();
    }
}

// Any position other than 上, 中 or 下 centres the emblem at y 64.
int CharaUpIconEffect::CentreY(const std::string& position) {
    if (position == Utility::Utf8ToString("上")) return 180;
    if (position == Utility::Utf8ToString("中")) return 244;
    if (position == Utility::Utf8ToString("下")) return 308;
    return 64;
}

std::string CharaUpIconEffect::IconFile(const std::string& argument) {
    // For example, character number 3 gives "CharaUpIcon_03.png"; a number below 1 gives the _01
    // icon.
    return "CharaUpIcon_0" + std::to_string(std::max(CharacterNumber(argument), 1)) + ".png";
}

void CharaUpIconEffect::Initialize() {
    const std::string position = m_position.empty() ? Utility::Utf8ToString("上") : m_position;
    const std::string argument = m_argument.empty() ? CharacterName(1) : m_argument;
    const int centreY = CentreY(position);

    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const std::string path = EffectImageFolder("キャラ上昇") + IconFile(argument);
    m_icon = std::make_unique<Icon>();
    // Without a manager no board is made, and the effect gives up below.
    if (boards) m_icon->board.reset(boards->CreateBoardWithImage(kIconWidth, kIconHeight, path));
    if (!m_icon->board) {
        GiveUp("no emblem " + path);
        return;
    }
    // The emblem starts at x 1024 and moves by its dx in state 0 until x drops below 926.
    m_icon->x = 1024;
    m_icon->y = centreY;
    Drawing::TextureBoard& board = *m_icon->board;
    board.m_x = m_icon->x;
    board.m_y = m_icon->y;
    board.m_scale = m_icon->scale;
    board.m_rotationZ = m_icon->angle;
    SetBoardOpacity(&board, m_icon->opacity);

    for (int k = 0; k < 10; ++k) {
        AnimationParticle& sparkle = AddParticle("LoveUp01");
        // Ten sparkles spaced 16 px leftward from 1056 down to 912; a countdown of 6k makes
        // sparkle k start on frame 6k, and the first on the first frame.
        sparkle.x = 1056 - 16 * k;
        sparkle.y = centreY + 8;
        sparkle.dx = 0;
        sparkle.dy = -1.0f;
        sparkle.countdown = 6 * k;
        sparkle.state = 2;
        sparkle.PlaceBoard(sparkle.x, sparkle.y, 0.8f);
        sparkle.SetOpacity(0);
        // Each sparkle waits stopped and invisible in state 2 until its countdown runs out.
        sparkle.Start(StopMotionAnimation::kStopped);
    }
    PlayEffectSound(kRiseSound);
}

void CharaUpIconEffect::Finalize() {
    ParticleEffect::Finalize();
    m_icon.reset();
}

void CharaUpIconEffect::Update() {
    // Sparkles and emblem are placed by their top-left corner, half the emblem's size away.
    const auto place = [](Drawing::TextureBoard* board, int x, int y) {
        if (!board) return;  // a sparkle without its animation
        board->m_x = x - kIconWidth / 2;
        board->m_y = y - kIconHeight / 2;
    };
    for (const auto& sparkle : m_particles) {
        if (sparkle->state == 2) {
            // A waiting sparkle is neither placed nor animated.
            if (--sparkle->countdown > 0) continue;
            sparkle->Start(StopMotionAnimation::kLooping);
            sparkle->SetOpacity(255);
            sparkle->countdown = 60;
            sparkle->state = 1;
        } else if (sparkle->state == 1) {
            // A shown sparkle rises 1 px per frame.
            sparkle->y = TruncateToInt(static_cast<float>(sparkle->y) + sparkle->dy);
            if (--sparkle->countdown < 0) {
                sparkle->SetOpacity(0);
                sparkle->state = 4;
            }
            // With this second decrement each frame, a sparkle started at countdown 60 hides on
            // its 31st frame.
            --sparkle->countdown;
        } else {
            // Sparkles in any other state only advance their animation and are not moved.
            sparkle->animation->Update();
            continue;
        }
        place(sparkle->Board(), sparkle->x, sparkle->y);
        sparkle->animation->Update();
    }
    if (!m_icon || !m_icon->board) return;
    Icon& icon = *m_icon;
    if (icon.state == 0) {
        icon.x = TruncateToInt(static_cast<float>(icon.x) + icon.dx);
        // The frame that crosses 926 is still placed at the new x before the hold begins.
        if (icon.x < 926) icon.state = 2;
        place(icon.board.get(), icon.x, icon.y);
    } else if (icon.state == 2) {
        // The emblem holds for icon.hold frames, then starts to fade.
        if (icon.hold > 0)
            --icon.hold;
        else
            icon.state = 3;
    } else if (icon.state == 3) {
        // The emblem fades 10 per frame; once at 0 in state 4 nothing more changes, and it is
        // still drawn.
        if (icon.opacity > 10) {
            icon.opacity -= 10;
        } else {
            icon.opacity = 0;
            icon.state = 4;
        }
        SetBoardOpacity(icon.board.get(), icon.opacity);
    }
}

void CharaUpIconEffect::Draw() {
    // The emblem is drawn first, so the sparkles appear over it.
    if (m_icon && m_icon->board) m_icon->board->Draw();
    ParticleEffect::Draw();
}

}  // namespace Effects
