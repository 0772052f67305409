/*
 * Supplies the transition mains' shared steps: finalising the snapshot and then the cover,
 * clearing the manager's running transition so the waiting scenario goes on, and building an
 * unplaced one-colour cover of the game size.
 */
#include "effects/ExchangeMainEffect.h"

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectManager.h"

namespace Effects {
void ExchangeMainEffect::Finalize() {
    ExchangeEffect::Finalize();
    m_cover.Release();
}

void ExchangeMainEffect::ReleaseScenario() {
    if (EffectManager* effects = EffectManager::GetInstance())
        effects->SetRunningTransition(nullptr);
}

void ExchangeMainEffect::CreatePlainCover(const char* name, std::uint32_t color, int opacity) {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    Objects::BoardObject& cover = m_cover.Create(name);
    // Without a board manager the cover keeps its size, colours and opacity but has no quad.
    cover.m_quad.reset(boards ? boards->CreateBoard(GameWidth(), GameHeight(), 0) : nullptr);
    cover.m_board.width = GameWidth();
    cover.m_board.height = GameHeight();
    cover.m_colors = {color, color, color, color};
    cover.m_opacity = opacity;
}

}  // namespace Effects
