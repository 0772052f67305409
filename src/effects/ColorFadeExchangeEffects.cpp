/*
 * Runs colour transitions over the exchange base, using a plain cover of the argument's colour.
 * Initialize makes and places the snapshot and the cover. The fade-in thins the cover and releases
 * the scenario when it is gone. The fade-out thickens the cover to full, then holds it and
 * releases the scenario. After RequestEnd it thins the cover, then finishes and releases the
 * scenario again.
 */
#include "effects/ColorFadeExchangeEffects.h"

#include <cstdio>

#include "effects/EffectManager.h"

namespace Effects {
namespace {

const EffectRegistration<ColorFadeInExchangeEffect> kFadeIn(ColorFadeInExchangeEffect::kScriptName);
const EffectRegistration<ColorFadeOutExchangeEffect> kFadeOut(
    ColorFadeOutExchangeEffect::kScriptName);

constexpr const char* kCoverName = "ColorBoard";

}  // namespace

std::uint32_t ColorExchangeEffect::ParseColor(const std::string& text) {
    unsigned int value = 0;
    if (std::sscanf(text.c_str(), "%x", &value) != 1) value = 0;
    // Reads the text as hex and forces the colour opaque: "ff8000" gives 0xFFFF8000, and text that
    // is not hex gives opaque black; digits above 24 bits are dropped.
    return 0xFF000000u | (value & 0xFFFFFFu);
}

void ColorExchangeEffect::Initialize() {
    ExchangeEffect::Initialize();
    m_colorText = m_argument;
    CreatePlainCover(kCoverName, ParseColor(m_colorText), InitialCoverOpacity());
    m_snapshot.Place();
    m_cover.Place();
    m_handOverState = kRunning;
}

bool ColorExchangeEffect::FadeCoverOut(Objects::BoardObject& cover) const {
    // With opacity 20 and a step of 8 the cover goes 12, 4, then 0, and only that last call
    // returns true.
    const int opacity = cover.m_opacity - m_step;
    cover.m_opacity = opacity > 0 ? opacity : 0;
    return opacity <= 0;
}

void ColorFadeInExchangeEffect::Update() {
    Objects::BoardObject* cover = m_cover.Get();
    // The scenario is released once, on the update that clears the cover.
    if (m_handOverState == kReached || !cover || !FadeCoverOut(*cover)) return;
    m_handOverState = kReached;
    ReleaseScenario();
}

void ColorFadeOutExchangeEffect::Update() {
    Objects::BoardObject* cover = m_cover.Get();
    if (!cover) return;
    if (m_endRequested == 0) {
        // Once: a later transition's wait is not this one's to end.
        if (m_handOverState == kReached) return;
        // With a step of 10 the cover rises from 240 to 250, and then the next step reaches 255
        // and is held there.
        const int opacity = cover->m_opacity + m_step;
        if (opacity < 255) {
            cover->m_opacity = opacity;
            return;
        }
        // Held: the colour alone hides the scene the scenario rebuilds.
        cover->m_opacity = 255;
        m_handOverState = kReached;
        m_snapshot.Unlink();
        ReleaseScenario();
        return;
    }
    // After RequestEnd the held cover thins by the step each update; when it is gone the effect
    // finishes and the scenario is released.
    if (!FadeCoverOut(*cover)) return;
    m_handOverState = kReached;
    m_finished = 1;
    ReleaseScenario();
}

void ColorFadeOutExchangeEffect::RequestEnd() {
    if (m_cover.Get()) m_endRequested = 1;
}

}  // namespace Effects
