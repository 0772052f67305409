/*
 * The three registered subclasses supply only a folder and two file names. The base class builds
 * both boards from them, then moves and fades the rising one from a single frame counter.
 */
#include "effects/PuffEffect.h"

#include <algorithm>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<CloudDustEffect> kCloudDust("\x93\x79\x89\x8c");  // 土煙
const EffectRegistration<KokuenEffect> kKokuen("\x8d\x95\x89\x8c");        // 黒煙
const EffectRegistration<YugeEffect> kYuge("\x93\x92\x8b\x43");            // 湯気

constexpr int kStartY = 300;

}  // namespace

void PuffEffect::Initialize() {
    m_still = MakeImageBoard(*this, Folder() + "\\" + StillImage());
    m_moving = MakeImageBoard(*this, Folder() + "\\" + MovingImage());
    m_counter = 0;
}

void PuffEffect::Update() {
    int y = kStartY - m_counter;
    // At counter 601, y would be -301, so the counter resets to 0 and the picture starts again at
    // y 300.
    if (y < -kStartY) {
        m_counter = 0;
        y = kStartY;
    }
    if (m_moving) {
        m_moving->m_x = 0;
        m_moving->m_y = y;
        // Counter 100 gives 51, so the opacity is 204. From counter 501 the fade is capped at 255
        // and the picture is fully transparent for the rest of the climb.
        const int faded = std::min(static_cast<int>(static_cast<float>(m_counter) * 0.51f), 255);
        SetBoardOpacity(m_moving.get(), 255 - faded);
    }
    ++m_counter;
}

void PuffEffect::Draw() {
    DrawBoard(m_still.get());
    DrawBoard(m_moving.get());
}

void PuffEffect::Finalize() {
    m_still.reset();
    m_moving.reset();
}

}  // namespace Effects
