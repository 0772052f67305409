/*
 * Initialize shows a mask board and keeps it until the effect is switched off. From then on,
 * Update fades and enlarges the mask until IsFinished sees zero opacity. A second start with the
 * off argument only flags the running instance on layer 16 and keeps no board of its own, so it
 * finishes at once.
 */
#include "effects/PeepingEffect.h"

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "effects/OverlaySwitch.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<PeepingEffect> kRegistration(Utility::Utf8ToString("覗き"));

constexpr int kFadeStep = 10;
constexpr float kGrowth = 0.01f;
constexpr float kLargest = 1.5f;

}  // namespace

void PeepingEffect::Initialize() {
    if (!m_owner) {
        GiveUp("no scene");
        return;
    }
    if (OverlaySwitch::IsOffArgument(*this)) {
        if (auto* running = OverlaySwitch::FindRunning<PeepingEffect>(*this, m_owner, 16))
            running->m_off = true;
        return;
    }
    m_board = MakeImageBoard(*this, Utility::Utf8ToString("覗き\\nozoki.png"));
}

void PeepingEffect::Update() {
    if (!m_board || !m_off) return;
    const int opacity = BoardOpacity(m_board.get());
    // Starting from 255, 25 steps reach 5 and the next one clamps to 0, so the fade takes 26
    // updates.
    SetBoardOpacity(m_board.get(), opacity > kFadeStep ? opacity - kFadeStep : 0);
    // Growth stops at the first step that takes the scale above 1.5.
    if (m_board->m_scale <= kLargest) m_board->m_scale += kGrowth;
}

void PeepingEffect::Draw() { DrawBoard(m_board.get()); }

bool PeepingEffect::IsFinished() { return !m_board || BoardOpacity(m_board.get()) == 0; }

}  // namespace Effects
