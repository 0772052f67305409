/*
 * Cycles a screen-covering red board through rising, falling and resting opacity, one step per
 * update. Without the picture, Update does nothing.
 */
#include "effects/RedBlinkEffect.h"

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<RedBlinkEffect> kRegistration(
    "\x90\xd4\x82\xad\x93\x5f\x96\xc5");  // 赤く点滅

}  // namespace

void RedBlinkEffect::Initialize() {
    // A half-size picture scaled about its centre to cover the 1024 x 576 screen.
    m_board =
        MakeSizedImageBoard(*this, 512, 288, "\x90\xd4\x82\xad\x93\x5f\x96\xc5\\effect_red.png");
    if (m_board) {
        m_board->m_x = 256;
        m_board->m_y = 144;
        m_board->m_scale = 2.0f;
        SetBoardOpacity(m_board.get(), 0);
    }
    m_phase = kRising;
    m_hold = 0;
}

void RedBlinkEffect::Update() {
    if (!m_board) return;
    const int opacity = BoardOpacity(m_board.get());
    switch (m_phase) {
        case kRising:
            SetBoardOpacity(m_board.get(), opacity + 4);
            // The test uses the opacity read before the step. From 0, 32 steps of 4 reach 128,
            // which is written again and switches the phase.
            if (opacity + 4 >= 128) {
                SetBoardOpacity(m_board.get(), 128);
                m_phase = kFalling;
            }
            break;
        case kFalling:
            SetBoardOpacity(m_board.get(), opacity - 4);
            // Falling from 128 in steps of 4 lands exactly on 0 after 32 updates. Holding then
            // lasts 10 updates, so one full cycle takes 74 updates.
            if (opacity - 4 <= 0) {
                m_hold = 10;
                m_phase = kHolding;
            }
            break;
        default:
            if (--m_hold <= 0) {
                m_hold = 0;
                m_phase = kRising;
            }
            break;
    }
}

void RedBlinkEffect::Draw() { DrawBoard(m_board.get()); }

}  // namespace Effects
