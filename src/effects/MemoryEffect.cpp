/*
 * Builds two boards from one folder, a base and a frame, at the same size and centre. Draw lays
 * the frame over the base, and each update moves the frame's opacity by one, back and forth
 * between 64 and 255.
 */
#include "effects/MemoryEffect.h"

#include <string>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<MemoryEffect> kRegistration("\x89\xf1\x91\x7a");  // 回想

constexpr const char* kFolder = "\x89\xf1\x91\x7a\\";  // "回想\\"

Objects::BoardPtr Centred(Effect& effect, const char* file, float scale, int opacity) {
    Objects::BoardPtr board = MakeSizedImageBoard(effect, 512, 288, std::string(kFolder) + file);
    if (board) {
        board->m_x = 256;
        board->m_y = 144;
        board->m_scale = scale;
        SetBoardOpacity(board.get(), opacity);
    }
    return board;
}

}  // namespace

void MemoryEffect::Initialize() {
    const bool dream = m_argument == "\x96\xb2";  // 夢
    // The dream argument only makes the base invisible; the base is still built and drawn.
    m_base = Centred(*this, "Kaisou_base.png", 8.0f, dream ? 0 : 128);
    m_frame = Centred(*this, "Kaisou_waku.png", 2.0f, 128);
    m_falling = 0;
}

void MemoryEffect::Update() {
    if (!m_frame) return;
    const int opacity = BoardOpacity(m_frame.get());
    if (m_falling == 0) {
        SetBoardOpacity(m_frame.get(), opacity + 1);
        // From the starting 128, the first climb takes 127 updates; after that, 64 to 255 and back
        // take 191 updates each way.
        if (opacity + 1 >= 255) m_falling = 1;
    } else {
        SetBoardOpacity(m_frame.get(), opacity - 1);
        if (opacity - 1 <= 64) {
            // The clamp keeps the floor at 64 even if the opacity read back was already below it.
            SetBoardOpacity(m_frame.get(), 64);
            m_falling = 0;
        }
    }
}

void MemoryEffect::Draw() {
    DrawBoard(m_base.get());
    DrawBoard(m_frame.get());
}

void MemoryEffect::Finalize() {
    m_base.reset();
    m_frame.reset();
}

}  // namespace Effects
