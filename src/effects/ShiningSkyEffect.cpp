/*
 * Three boards start transparent. Update works on one of them at a time, chosen by m_index, with
 * m_rising setting the direction. Draw shows all three in order.
 */
#include "effects/ShiningSkyEffect.h"

#include <algorithm>
#include <string>

#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<ShiningSkyEffect> kRegistration("\x8b\xf3\x8c\xf5\x82\xe9");  // 空光る

}  // namespace

void ShiningSkyEffect::Initialize() {
    for (std::size_t i = 0; i < m_boards.size(); ++i) {
        m_boards[i] = MakeImageBoard(*this, "\x8b\xf3\x8c\xf5\x82\xe9\\shining0" +
                                                std::to_string(i + 1) + ".png");  // "空光る\\"
        SetBoardOpacity(m_boards[i].get(), 0);
    }
    m_rising = 1;
    m_index = 0;
}

void ShiningSkyEffect::Update() {
    // A missing board at the current index halts the cycle at that point.
    if (!m_boards[m_index]) return;
    Drawing::TextureBoard* board = m_boards[m_index].get();
    const int opacity = BoardOpacity(board);
    if (m_rising) {
        SetBoardOpacity(board, std::min(opacity + 5, 255));
        // Each board needs 51 steps of 5 to go from 0 to 255. At the last board the cycle switches
        // to falling instead of moving on.
        if (opacity + 5 >= 255) {
            if (m_index + 1 < static_cast<int>(m_boards.size()))
                ++m_index;
            else
                m_rising = 0;
        }
    } else if (m_index > 0) {
        SetBoardOpacity(board, std::max(opacity - 5, 0));
        // Falling empties the current board and then steps back one, from the third board to the
        // second and then to the first.
        if (opacity - 5 <= 0) --m_index;
    } else {
        SetBoardOpacity(board, std::max(opacity - 5, 0));
        // The first board only drops from 255 to 250, which is still at least 100. It therefore
        // rises again, returns to 255 on the next update and hands over to the second board.
        if (opacity - 5 >= 100) m_rising = 1;
    }
}

void ShiningSkyEffect::Draw() {
    for (const auto& board : m_boards) DrawBoard(board.get());
}

void ShiningSkyEffect::Finalize() {
    for (auto& board : m_boards) board.reset();
}

}  // namespace Effects
