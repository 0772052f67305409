/*
 * Loads one lightning board per bolt, all at (256, 0) and hidden, with counters 180 apart so that
 * the bolts flash in turn. Each update steps every bolt's counter and sets its opacity from the
 * sine of that counter.
 */
#include "effects/ThunderEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<ThunderEffect> kRegistration("\x97\x8b");  // 雷

constexpr float kRadiansPerDegree = 0.01745329238474369f;

}  // namespace

void ThunderEffect::ThunderBoard::Step() {
    ++m_counter;
    // A negative counter keeps a bolt dark, and so does every count whose remainder modulo 360 is
    // above 180.
    if (m_counter < 0 || m_counter % 360 > 180) return;
    int m = m_counter % 180;
    // In the first 90 of the cycle the counter jumps by 2 more, so the rise runs three times as
    // fast as the fall.
    if (m < 90) {
        m_counter += 2;
        m = m_counter % 180;
    }
    // sin(180 - m) equals sin(m), so m of 30 gives 127, m of 90 gives 255, and values near 180
    // fall toward 0.
    const float level = 255.0f * std::sin(static_cast<float>(180 - m) * kRadiansPerDegree);
    SetBoardOpacity(m_board.get(), std::clamp(static_cast<int>(level), 0, 255));
}

void ThunderEffect::Initialize() {
    for (std::size_t i = 0; i < m_bolts.size(); ++i) {
        ThunderBoard& bolt = m_bolts[i];
        // Bolt i loads picture number i + 1.
        bolt.m_board = MakeImageBoard(*this, "\x97\x8b\\lightning0" + std::to_string(i + 1) +
                                                 ".png");  // "雷\\lightning0N.png"
        if (bolt.m_board) {
            bolt.m_board->m_x = 256;
            bolt.m_board->m_y = 0;
        }
        SetBoardOpacity(bolt.m_board.get(), 0);
        // Bolt i starts at -180 times i, so bolt 1 begins its first flash 180 updates after bolt
        // 0.
        bolt.m_counter = -180 * static_cast<int>(i);
    }
}

void ThunderEffect::Update() {
    for (ThunderBoard& bolt : m_bolts) bolt.Step();
}

void ThunderEffect::Draw() {
    for (ThunderBoard& bolt : m_bolts) DrawBoard(bolt.m_board.get());
}

void ThunderEffect::Finalize() {
    for (ThunderBoard& bolt : m_bolts) bolt.m_board.reset();
}

}  // namespace Effects
