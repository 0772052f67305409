/*
 * Grows and fades two pictures in a burst, centred horizontally on the x position of the layer
 * named by m_position and vertically on y 350. Each Update advances the first picture's Burst
 * through the shared Step, which scales the board and copies the burst's opacity into it. Once the
 * counter passes 30, Update does the same for the second picture, and Draw shows it from that
 * frame on. The effect reports finished when both bursts are back at opacity 0.
 */
#include "effects/TransformEffect.h"

#include <algorithm>
#include <string>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "objects/ObjectManager.h"

namespace Effects {
namespace {

const EffectRegistration<TransformEffect> kRegistration("\x95\xcf\x90\x67");  // 変身

constexpr int kCentreY = 350;
constexpr int kSecondFrom = 30;  // the second picture joins once the counter is above this

}  // namespace

void TransformEffect::Initialize() {
    const int layer = Objects::ObjectManager::LayerIndexFromName(m_position);
    const int centreX = Objects::ObjectManager::GetLayerPosition(layer).x;
    for (std::size_t i = 0; i < m_boards.size(); ++i) {
        m_boards[i] = MakeImageBoard(*this, "\x95\xcf\x90\x67\\metamor0" + std::to_string(i + 1) +
                                                ".png");  // "変身\\metamor0N.png"
        // Reset so that a re-initialised effect starts again at scale 1, opacity 0 and rising.
        m_bursts[i] = Burst{};
        Drawing::TextureBoard* board = m_boards[i].get();
        // A missing picture still gets its burst stepped, so the finish test works without it.
        if (!board) continue;
        board->m_x = centreX - board->GetWidth() / 2;
        board->m_y = kCentreY - board->GetHeight() / 2;
        SetBoardOpacity(board, 0);
    }
    m_counter = 0;
    m_finished = 0;
}

void TransformEffect::Step(Burst& burst, Drawing::TextureBoard* board, float grow, float rise) {
    burst.scale += grow;
    if (burst.rising) {
        burst.opacity += rise;
        // The first picture reaches 255 after six updates (50 per frame, 300 clipped to 255) and
        // the second after 26 (10 per frame); after that both lose 5 per frame and take 51 frames
        // to reach zero.
        if (burst.opacity > 255.0f) {
            burst.opacity = 255.0f;
            burst.rising = 0;
        }
    } else {
        burst.opacity = std::max(burst.opacity - 5.0f, 0.0f);
    }
    if (!board) return;
    board->m_scale = burst.scale;
    SetBoardOpacity(board, static_cast<int>(burst.opacity));
}

void TransformEffect::Update() {
    Step(m_bursts[0], m_boards[0].get(), 0.02f, 50.0f);
    if (m_counter > kSecondFrom) Step(m_bursts[1], m_boards[1].get(), 0.005f, 10.0f);
    // The second burst fades last: it rises from counter 31 to 56 and reaches 0 at counter 107,
    // when the effect finishes.
    if (m_bursts[0].opacity == 0.0f && m_bursts[1].opacity == 0.0f && m_counter >= 1)
        m_finished = 1;
    ++m_counter;
}

void TransformEffect::Draw() {
    DrawBoard(m_boards[0].get());
    // Same condition as in Update, so the second picture is drawn only once it has been stepped.
    if (m_counter > kSecondFrom) DrawBoard(m_boards[1].get());
}

void TransformEffect::Finalize() {
    for (auto& board : m_boards) board.reset();
}

}  // namespace Effects
