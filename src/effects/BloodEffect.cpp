/*
 * Plays a blood stain in two pictures. Update moves both boards to the effect's position and
 * advances a frame count. Draw shows the first picture while the count is under 4, then the splash
 * at SplashOpacity's value, and sets the finished flag once the count reaches 131.
 */
#include "effects/BloodEffect.h"

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<BloodEffect> kRegistration("\x8c\x8c\x8d\xad");  // 血痕

constexpr int kLastFrame = 131;

}  // namespace

int BloodEffect::SplashOpacity(int frame) {
    if (frame <= 6) return 200;
    if (frame <= 11) return 220;
    if (frame <= 15) return 240;
    if (frame <= 119) return 255;
    // Frames 120 to 122 give 240, 220 and 200, frames 123 to 130 go from 180 down to 40 in steps
    // of 20, and later frames stay at 40.
    if (frame <= 122) return 240 - (frame - 120) * 20;
    return frame <= 130 ? 180 - (frame - 123) * 20 : 40;
}

void BloodEffect::Initialize() {
    m_splash = MakeImageBoard(*this, "\x8c\x8c\x8d\xad\\blood1.png");  // "血痕\\blood1.png"
    m_firstFrames = MakeImageBoard(*this, "\x8c\x8c\x8d\xad\\blood2.png");
    for (Drawing::TextureBoard* board : {m_splash.get(), m_firstFrames.get()}) {
        if (!board) continue;
        board->SetSourcePosition(0, 0);
        SetBoardOpacity(board, 255);
    }
    m_frame = 0;
}

void BloodEffect::Update() {
    for (Drawing::TextureBoard* board : {m_splash.get(), m_firstFrames.get()}) {
        if (!board) continue;
        board->m_x = Objects::TruncateToInt(m_x);
        board->m_y = Objects::TruncateToInt(m_y);
    }
    ++m_frame;
}

void BloodEffect::Draw() {
    if (m_frame < 4) {
        DrawBoard(m_firstFrames.get());
        return;
    }
    if (m_frame >= kLastFrame) m_finished = 1;
    SetBoardOpacity(m_splash.get(), SplashOpacity(m_frame));
    DrawBoard(m_splash.get());
}

void BloodEffect::Finalize() {
    m_splash.reset();
    m_firstFrames.reset();
}

}  // namespace Effects
