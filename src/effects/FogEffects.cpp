/*
 * Implements the three fogs on a shared base. BuildPieces makes ten boards with a random speed and
 * x. StepPieces moves them and wraps them each update, and Draw paints them in order. FogEffect
 * adds a half-black full-screen board drawn before the pieces. SandFogEffect adds an "off" switch
 * that fades every piece and then ends the fog.
 */
#include "effects/FogEffects.h"

#include <array>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "effects/OverlaySwitch.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<DreamFogEffect> kDreamFog(Utility::Utf8ToString("夢世界"));
const EffectRegistration<FogEffect> kFog(Utility::Utf8ToString("黒い霧"));
const EffectRegistration<SandFogEffect> kSandFog(Utility::Utf8ToString("砂煙"));

constexpr float kPieceScale = 2.0f;
constexpr std::uint32_t kHalfBlack = 0x80000000;
constexpr int kDarkOpacity = 128;

// The dream and the black fog spread their pieces over five rows.
int SpreadRow(int i) {
    // Piece i takes row i % 5, so pieces 0 and 5 share the top row.
    constexpr std::array<int, 5> kRows{-288, 0, 72, 144, 288};
    return kRows[static_cast<std::size_t>(i % 5)];
}

int SandRow(int) { return 400; }

}  // namespace

void FogPieceEffect::BuildPieces(const Look& look, int (*y)(int i)) {
    const std::string image = Utility::Utf8ToString(look.image);
    for (int i = 0; i < kPieceCount; ++i) {
        FogPiece piece;
        // For base 1 without the half step, the speed is 1 or 2; for the dream fog it is 0.5 or
        // 1.5.
        piece.speed = static_cast<float>(Utility::RandomBelow(2) + look.speedBase) +
                      (look.halfSpeed ? 0.5f : 0.0f);
        piece.x = Utility::RandomBelow(2048) - 1024;
        piece.y = y(i);
        piece.board = MakeSizedImageBoard(*this, look.width, look.height, image);
        // Pieces built before a missing picture remain in m_pieces and keep being moved and drawn.
        if (!piece.board) return;
        piece.board->m_x = piece.x;
        piece.board->m_y = piece.y;
        piece.board->m_scale = kPieceScale;
        m_pieces.push_back(std::move(piece));
    }
}

void FogPieceEffect::StepPieces() {
    for (FogPiece& piece : m_pieces) {
        // The speed is truncated and then 1 is added: 1.5 moves 2 pixels and 2.0 moves 3. Past
        // 1535 a piece jumps to -1024.
        piece.x += static_cast<int>(piece.speed) + 1;
        if (piece.x > kWrapAfter) piece.x = kWrapTo;
        // y is written back every step although it never changes.
        piece.board->m_x = piece.x;
        piece.board->m_y = piece.y;
    }
}

void FogPieceEffect::Draw() {
    for (FogPiece& piece : m_pieces) DrawBoard(piece.board.get());
}

void FogPieceEffect::Finalize() { m_pieces.clear(); }

void DreamFogEffect::Initialize() {
    // Speeds 0.5 or 1.5: 1 or 2 pixels a frame.
    BuildPieces({"夢世界\\fog_w_s.png", 256, 256, 0, true}, SpreadRow);
}

void FogEffect::Initialize() {
    m_dark = MakePlainBoard(*this, GameWidth(), GameHeight());
    if (!m_dark) return;
    m_dark->SetCornerColors(kHalfBlack, kHalfBlack, kHalfBlack, kHalfBlack, 0);
    SetBoardOpacity(m_dark.get(), kDarkOpacity);
    BuildPieces({"黒い霧\\fog_s.png", 512, 256, 1, false}, SpreadRow);
}

void FogEffect::Finalize() {
    FogPieceEffect::Finalize();
    m_dark.reset();
}

void FogEffect::Draw() {
    DrawBoard(m_dark.get());
    FogPieceEffect::Draw();
}

void SandFogEffect::Initialize() {
    if (OverlaySwitch::IsOffArgument(*this)) {
        // With a fog to switch off this instance ends at once; without one it stays, empty,
        // until a clear.
        if (auto* running = OverlaySwitch::FindRunning<SandFogEffect>(*this, m_owner, 2)) {
            running->m_fading = true;
            m_finished = true;
        }
        return;
    }
    BuildPieces({"砂煙\\sand_s.png", 256, 256, 1, false}, SandRow);
}

void SandFogEffect::Update() {
    if (m_fading) {
        if (m_pieces.empty()) {
            m_finished = true;
            return;
        }
        // All pieces fade together by 5 each update, so the last piece's opacity decides the end.
        // From 255, the fog finishes on the 51st update, when that value is 5.
        const int lastBefore = BoardOpacity(m_pieces.back().board.get());
        for (FogPiece& piece : m_pieces) {
            const int opacity = BoardOpacity(piece.board.get());
            SetBoardOpacity(piece.board.get(), opacity <= kFadeStep ? 0 : opacity - kFadeStep);
        }
        if (lastBefore <= kFadeStep) m_finished = true;
    }
    // Pieces keep drifting while they fade.
    StepPieces();
}

}  // namespace Effects
