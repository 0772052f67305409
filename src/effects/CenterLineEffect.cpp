/*
 * Loads three speed-line pictures at half screen size, each centred and doubled to fill the
 * screen. Every update shows one of them at opacity 192 and hides the others. A picture that
 * cannot be made stays null and leaves its four frames blank.
 */
#include "effects/CenterLineEffect.h"

#include <string>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<CenterLineEffect> kRegistration("\x8f\x57\x92\x86\x90\xfc");  // 集中線

}  // namespace

void CenterLineEffect::Initialize() {
    for (std::size_t i = 0; i < m_boards.size(); ++i) {
        // A half-size picture scaled about its centre to cover the screen.
        m_boards[i] = MakeSizedImageBoard(
            *this, 512, 288,
            "\x8f\x57\x92\x86\x90\xfc\\speed0" + std::to_string(i + 1) + ".png");  // "集中線\\"
        if (!m_boards[i]) continue;
        m_boards[i]->m_x = 256;
        m_boards[i]->m_y = 144;
        m_boards[i]->m_scale = 2.0f;
        SetBoardOpacity(m_boards[i].get(), 0);
    }
    m_counter = 0;
}

void CenterLineEffect::Update() {
    for (std::size_t i = 0; i < m_boards.size(); ++i)
        SetBoardOpacity(m_boards[i].get(), m_counter / 4 == static_cast<int>(i) ? 192 : 0);
    m_counter = m_counter >= 11 ? 0 : m_counter + 1;
}

void CenterLineEffect::Draw() {
    for (const auto& board : m_boards) DrawBoard(board.get());
}

void CenterLineEffect::Finalize() {
    for (auto& board : m_boards) board.reset();
}

}  // namespace Effects
