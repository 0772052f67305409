/*
 * Shows thirteen pictures in turn, one per update, replacing the drawn board each time. After the
 * last one, that board is kept and drawn until the effect is cleared.
 */
#include "effects/LightPillarEffect.h"

#include <cstdio>

#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<LightPillarEffect> kRegistration("\x8c\xf5\x82\xcc\x92\x8c");  // 光の柱

constexpr int kImages = 13;

}  // namespace

void LightPillarEffect::NextImage() {
    // Initialize shows picture 1 and updates 1 to 12 show pictures 2 to 13; after that
    // m_imageIndex stays at 13 and the board is kept.
    if (m_imageIndex >= kImages) return;
    char file[32];
    std::snprintf(file, sizeof file, "light%02d.png", m_imageIndex + 1);
    m_board =
        MakeImageBoard(*this, std::string("\x8c\xf5\x82\xcc\x92\x8c\\") + file);  // "光の柱\\"
    SetBoardOpacity(m_board.get(), 255);
    ++m_imageIndex;
}

void LightPillarEffect::Initialize() {
    m_imageIndex = 0;
    m_frame = 0;
    NextImage();
}

void LightPillarEffect::Update() {
    ++m_frame;
    NextImage();
}

void LightPillarEffect::Draw() { DrawBoard(m_board.get()); }

}  // namespace Effects
