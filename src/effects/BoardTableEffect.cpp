/*
 * Keeps the cuts of a table effect. Build fills them through AddCut, Step advances each one once
 * per update, and the shared code draws them, tests for the end and frees them. Each cut owns its
 * board, which may be null; a null board still keeps its timing.
 */
#include "effects/BoardTableEffect.h"

#include <algorithm>

#include "drawing/TextureBoard.h"

namespace Effects {

void BoardTableEffect::Initialize() {
    Build();
    // The flag passed on says whether at least one cut got a board, so a table with no boards at
    // all can give up.
    TellMissingPictures(m_missing, std::any_of(m_cuts.begin(), m_cuts.end(), [](const auto& cut) {
                            return cut->m_board != nullptr;
                        }));
}

void BoardTableEffect::Finalize() { m_cuts.clear(); }

void BoardTableEffect::Update() {
    for (const auto& cut : m_cuts) Step(*cut);
}

void BoardTableEffect::Draw() {
    for (const auto& cut : m_cuts)
        if (cut->m_board) cut->m_board->Draw();
}

bool BoardTableEffect::IsFinished() {
    for (const auto& cut : m_cuts)
        if (cut->m_state != EffectCut::kEnded) return false;
    return true;
}

void BoardTableEffect::AddCut(Drawing::TextureBoard* board, const std::string& picture, int x,
                              int y, float scale, int blendMode, int delay, int duration,
                              int state) {
    auto cut = std::make_unique<EffectCut>();
    // The cut takes ownership of the board, so Finalize's clear frees it.
    cut->m_board.reset(board);
    if (board) {
        board->m_x = x;
        board->m_y = y;
        board->m_scale = scale;
        board->m_blendMode = blendMode;
    } else if (std::find(m_missing.begin(), m_missing.end(), picture) == m_missing.end()) {
        m_missing.push_back(picture);
    }
    // Every cut starts transparent, and its target scale is its starting scale.
    cut->SetOpacity(0);
    cut->m_x = x;
    cut->m_y = y;
    cut->m_scale = scale;
    cut->m_targetScale = scale;
    cut->m_delay = delay;
    cut->m_duration = duration;
    cut->m_state = state;
    m_cuts.push_back(std::move(cut));
}

void BoardTableEffect::StepShownCut(EffectCut& cut, int startOpacity) {
    if (cut.m_state == EffectCut::kWaiting) {
        // A delay of 0 shows the cut on the first step; with a delay of 2 the first two steps
        // count it down and the third shows it.
        if (cut.m_delay < 1) {
            cut.m_state = EffectCut::kShowing;
            cut.SetOpacity(startOpacity);
        } else {
            --cut.m_delay;
        }
    } else if (cut.m_state == EffectCut::kShowing) {
        CountDownDuration(cut);
    }
}

void BoardTableEffect::CountDownDuration(EffectCut& cut) {
    // With a duration of 3, three steps count it down and the fourth ends the cut and clears its
    // opacity.
    if (cut.m_duration < 1) {
        cut.m_state = EffectCut::kEnded;
        cut.SetOpacity(0);
    } else {
        --cut.m_duration;
    }
}

}  // namespace Effects
