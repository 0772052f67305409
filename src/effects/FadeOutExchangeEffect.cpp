/*
 * Runs the slow black-out as a state machine on m_handOverState. Initialize places the black cover
 * under the snapshot and enters kRunning. Update fades the snapshot out to uncover the black, then
 * waits for RequestEnd before fading the black away over the new scene. Each fade moves by m_step
 * per update through FadeStep.
 */
#include "effects/FadeOutExchangeEffect.h"

#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<FadeOutExchangeEffect> kRegistration(FadeOutExchangeEffect::kScriptName);

constexpr std::uint32_t kBlack = 0xFF000000;

}  // namespace

void FadeOutExchangeEffect::Initialize() {
    ExchangeEffect::Initialize();
    CreatePlainCover(kCoverName, kBlack, 255);
    m_cover.Place();
    m_snapshot.Place();
    m_handOverState = kRunning;
}

bool FadeOutExchangeEffect::FadeStep(Objects::BoardObject& object) const {
    // With step 5 from 255 the opacity goes 250, …, 5, 0, then -5, which is clamped to 0 and
    // returns true, so each fade takes 52 updates.
    const int opacity = object.m_opacity - m_step;
    object.m_opacity = opacity < 0 ? 0 : opacity;
    return opacity < 0;
}

void FadeOutExchangeEffect::Update() {
    if (m_handOverState == kRunning) {
        Objects::BoardObject* snapshot = m_snapshot.Get();
        // A missing snapshot counts as already faded.
        if (snapshot && !FadeStep(*snapshot)) return;
        if (m_endRequested != 0) {
            // The end came while covering: the scenario waits on through the reveal.
            m_handOverState = kRevealing;
            return;
        }
        m_handOverState = kReached;
        ReleaseScenario();
        return;
    }
    // Between the two fades nothing moves until an end is requested, and once finished the effect
    // stays idle.
    if (m_endRequested == 0 || m_finished != 0) return;
    m_handOverState = kRevealing;
    Objects::BoardObject* black = m_cover.Get();
    if (black && !FadeStep(*black)) return;
    m_finished = 1;
    m_handOverState = kReached;
    ReleaseScenario();
}

void FadeOutExchangeEffect::RequestEnd() {
    // A request is recorded only while the cover board exists.
    if (m_cover.Get()) m_endRequested = 1;
}

}  // namespace Effects
