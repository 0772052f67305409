/*
 * Draws low flames from three additive boards, driven by m_state through fading in, burning with
 * scroll and flicker, and fading out once switched off. An "off" argument makes this instance find
 * the running flame of the same layer in the current scene and start its fade-out. This instance
 * builds nothing, stays in state None and ends at once. Update and Draw do nothing unless all
 * three boards exist.
 */
#include "effects/FlameEffect.h"

#include <cmath>

#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "objects/ObjectManager.h"
#include "scenes/SceneManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<FlameEffect> kRegistration(Utility::Utf8ToString("下火"));

constexpr int kStep = 5;
constexpr int kFadeOutEnd = 51;
// The pictures repeat every 1040 texels across and the embers every 614 down (the texture
// wraps around).
constexpr int kWrapX = 1040;
constexpr int kWrapY = 614;

}  // namespace

void FlameEffect::Initialize() {
    m_counter = 0;
    // The position string picks the layer, which GetLayer reports and the "off" search matches.
    m_layer = Objects::ObjectManager::LayerIndexFromName(m_position);
    if (OverlaySwitch::IsOffArgument(*this)) {
        const Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance();
        Scenes::Scene* current = scenes ? scenes->GetCurrentScene() : nullptr;
        if (auto* running = OverlaySwitch::FindRunning<FlameEffect>(*this, current, m_layer)) {
            running->m_counter = 0;
            running->m_state = OverlayState::TurningOff;
        }
        return;
    }
    const std::string folder = Utility::Utf8ToString("下火") + "\\";
    for (Objects::BoardPtr* board : {&m_fireA, &m_fireB, &m_embers}) {
        *board =
            MakeImageBoard(*this, folder + (board == &m_embers ? "hinokosita.png" : "sitabi.png"));
        // At the first missing picture the state is still None, so IsFinished reports finished at
        // once.
        if (!*board) return;
        (*board)->m_blendMode = 1;
        // Every board starts invisible, to be raised by the fade-in.
        SetBoardOpacity(board->get(), 0);
    }
    m_state = OverlayState::FadingIn;
}

void FlameEffect::Finalize() {
    m_fireA.reset();
    m_fireB.reset();
    m_embers.reset();
}

void FlameEffect::SetOpacity(int opacity, bool withB) {
    SetBoardOpacity(m_fireA.get(), opacity);
    if (withB) SetBoardOpacity(m_fireB.get(), opacity);
    SetBoardOpacity(m_embers.get(), opacity);
}

void FlameEffect::Update() {
    if (!HasBoards()) return;
    switch (m_state) {
        case OverlayState::None:
            break;
        case OverlayState::FadingIn:
            ++m_counter;
            // With step 5 the counter reaches 51, and 255 > 254, so the fade-in lasts 51 updates
            // and ends at full opacity. Fire B stays at 0 until the flicker sets it.
            if (m_counter * kStep > 254) {
                m_counter = 0;
                m_state = OverlayState::On;
                SetOpacity(255, false);
            } else {
                SetOpacity(m_counter * kStep, false);
            }
            break;
        case OverlayState::On: {
            ++m_counter;
            // Fire A's source moves one texel each update and wraps every 1040.
            m_fireA->SetSourcePosition(m_counter % kWrapX, 0);
            // C++ division and remainder truncate toward zero: u runs from 0 down to -1039.
            const int u = -(m_counter / 2) % kWrapX;
            // Worked example: at counter 100, u = -50 and v = 120; v wraps every 614 texels.
            const int v = static_cast<int>(static_cast<float>(m_counter) * 1.2f) % kWrapY;
            m_embers->SetSourcePosition(u, v);
            // The flicker's phase moves every 20 updates (integer division).
            SetBoardOpacity(
                m_fireB.get(),
                static_cast<int>(100.0f * std::sin(static_cast<float>(m_counter / 20)) + 100.0f));
            break;
        }
        case OverlayState::TurningOff:
            // The opacity lambda maps counter 0 to 255 and counter 51 to 0, and here it is applied
            // to fire B as well.
            StepFadeOut(
                m_counter, m_state, [](int counter) { return (kFadeOutEnd - counter) * kStep; },
                [this](int opacity) { SetOpacity(opacity, true); });
            break;
        case OverlayState::Off:
            m_finished = true;
            break;
    }
}

void FlameEffect::Draw() {
    if (!HasBoards()) return;
    DrawBoard(m_fireA.get());
    DrawBoard(m_fireB.get());
    DrawBoard(m_embers.get());
}

}  // namespace Effects
