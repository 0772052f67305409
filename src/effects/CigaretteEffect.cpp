/*
 * Loads one smoke picture and cuts it into strips 10 pixels high that all show its texture. Each
 * update moves every strip up a pixel and sets its x on a sine of its own phase. The phases start
 * one frame apart down the picture. Without the picture or its texture no strips are made and
 * nothing is drawn.
 */
#include "effects/CigaretteEffect.h"

#include <cmath>

#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<CigaretteEffect> kRegistration(Utility::Utf8ToString("タバコ"));

constexpr float kFramesPerRadian = 30.0f;

}  // namespace

void CigaretteEffect::Initialize() {
    m_image = MakeImageBoard(*this, Utility::Utf8ToString("タバコ\\smoke_02.png"));
    if (!m_image || !m_image->m_texture) return;
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const int width = m_image->GetWidth();
    const int height = m_image->GetHeight();
    // The last height % 10 rows of the picture make no strip.
    for (int k = 0; k < height / kStripHeight; ++k) {
        // Each strip is a window 10 rows high on the shared texture: a picture 95 pixels high
        // gives 9 strips, and its last 5 rows are left out.
        Objects::BoardPtr strip(boards->CreateBoardForTexture(
            width, kStripHeight, width, height, m_image->m_texture->GetSharedD3DTexture()));
        if (!strip) {
            // Strips made before the failure stay in place.
            GiveUp("no strip board");
            return;
        }
        strip->m_x = 0;
        strip->m_y = kStripHeight * k;
        strip->SetSourcePosition(0, kStripHeight * k);
        m_strips.push_back(std::move(strip));
        // Strip k starts at phase -k, so it reaches each point of the wave k frames after the top
        // strip does.
        m_phases.push_back(-k);
    }
}

void CigaretteEffect::Update() {
    for (std::size_t k = 0; k < m_strips.size(); ++k) {
        // The phase goes up one radian every 30 frames, so one sway takes about 188 frames; x is
        // 15 times the sine, truncated toward zero.
        const float phase = static_cast<float>(++m_phases[k]) / kFramesPerRadian;
        m_strips[k]->m_x = static_cast<int>(kSway * std::sin(phase));
        m_strips[k]->m_y -= 1;
    }
}

void CigaretteEffect::Draw() {
    for (Objects::BoardPtr& strip : m_strips) DrawBoard(strip.get());
}

void CigaretteEffect::Finalize() {
    // The strips are freed before the picture whose texture they show.
    m_strips.clear();
    m_phases.clear();
    m_image.reset();
}

}  // namespace Effects
