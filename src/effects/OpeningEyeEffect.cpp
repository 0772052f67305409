/*
 * Runs the eyelids as a phase machine driven by m_counter. Initialize loads both lids and starts
 * the fade; each Update advances the counter and sets the opacity or the lid positions for the
 * current phase, and the counter returns to 0 at every phase change. The phases take 40, 211 and
 * 61 updates, and the done phase sets m_finished on the next update, the 313th.
 */
#include "effects/OpeningEyeEffect.h"

#include <cmath>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectManager.h"
#include "effects/EffectResources.h"
#include "objects/Object.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<OpeningEyeEffect> kRegistration(Utility::Utf8ToString("目を開く"));

constexpr int kFadeFrames = 40;
constexpr int kOpenFrames = 180;  // then the lids hold
constexpr int kHoldEnd = 210;
constexpr int kSlideFrames = 60;

}  // namespace

void OpeningEyeEffect::Initialize() {
    // Built for a scene only: without one it stays in its first phase, drawing nothing, until a
    // clear.
    if (!m_owner) {
        // m_phase stays kNothing, which Update's default branch ignores, so nothing happens until
        // a clear.
        GoOnWithout("no owner scene");
        return;
    }
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const std::string folder = EffectImageFolder("目を開く");
    if (boards) {
        m_top.reset(boards->CreateImageBoard(folder + "mewohirakuTop.png"));
        m_bottom.reset(boards->CreateImageBoard(folder + "mewohirakuBottom.png"));
    }
    // Missing pictures are only logged and the phases still run; MoveLids and Draw both skip a lid
    // that is missing.
    if (!m_top || !m_bottom) GoOnWithout("no eyelid pictures in " + folder);
    MoveLids(0, 0);
    SetBoardOpacity(m_top.get(), 0);
    SetBoardOpacity(m_bottom.get(), 0);
    m_phase = kFadeIn;
}

void OpeningEyeEffect::Finalize() {
    m_top.reset();
    m_bottom.reset();
}

void OpeningEyeEffect::MoveLids(int topY, int bottomY) {
    if (m_top) m_top->m_y = topY;
    if (m_bottom) m_bottom->m_y = bottomY;
}

void OpeningEyeEffect::Update() {
    switch (m_phase) {
        case kFadeIn:
            if (++m_counter > kFadeFrames - 1) {
                m_counter = 0;
                m_phase = kOpen;
            }
            if (m_counter != 0) {
                // Updates 1 to 39 set counter*255/40; counter 20, for example, gives 127. The 40th
                // update changes the phase with the counter at 0 and sets no opacity.
                const int opacity = m_counter * 255 / kFadeFrames;
                SetBoardOpacity(m_top.get(), static_cast<float>(opacity));
                SetBoardOpacity(m_bottom.get(), static_cast<float>(opacity));
            }
            break;
        case kOpen: {
            const auto t = static_cast<float>(++m_counter);
            if (t > kOpenFrames) {
                if (t > kHoldEnd) {
                    m_counter = 0;
                    m_phase = kSlideOut;
                }
                break;
            }
            // The lids open as ±200·sin(t/60). They are widest, at 200, near t 94, and by t 180
            // have come back to about 28. From t 181 to 210 they hold, and t 211 starts the slide.
            const float opening = std::sin(t / 60.0f);
            MoveLids(Objects::TruncateToInt(-200.0f * opening),
                     Objects::TruncateToInt(200.0f * opening));
            break;
        }
        case kSlideOut: {
            if (++m_counter > kSlideFrames) {
                m_counter = 0;
                m_phase = kDone;
                break;
            }
            // Counter 1 to 60 moves the lids linearly out to ±576 (counter 30 gives 288); the 61st
            // update ends the phase without moving them.
            const float travel = static_cast<float>(m_counter) / kSlideFrames * 576.0f;
            MoveLids(Objects::TruncateToInt(-travel), Objects::TruncateToInt(travel));
            break;
        }
        case kDone:
            m_finished = true;
            break;
        default:
            break;
    }
}

void OpeningEyeEffect::Draw() {
    if (m_top) m_top->Draw();
    if (m_bottom) m_bottom->Draw();
}

}  // namespace Effects
