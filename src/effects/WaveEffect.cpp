/*
 * Wobbles the images on the layer named by m_position by cutting each into 5-pixel strips that
 * share the image's texture, each strip showing its own band of it. Update moves each strip's
 * phase forward, offsets its x on a sine wave and fades it in. Once all moving strips are opaque,
 * the image object itself is hidden; it is found again each time by serial, so an image deleted
 * meanwhile is not touched. A start with the "off" argument sets m_off on the running wobble
 * instead of making strips, and that wobble then shows the image and fades its strips out until
 * IsFinished holds.
 */
#include "effects/WaveEffect.h"

#include <algorithm>
#include <cmath>
#include <list>

#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "effects/OverlaySwitch.h"
#include "effects/ShakeTarget.h"
#include "objects/BoardObject.h"
#include "objects/ObjectManager.h"
#include "scenes/Scene.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<WaveEffect> kRegistration(Utility::Utf8ToString("画面揺らぎ"));

constexpr float kAmplitude = 25.0f;
constexpr float kPeriod = 30.0f;  // updates per radian
constexpr int kFadeInStep = 5;
constexpr int kFadeOutStep = 5;

}  // namespace

void WaveEffect::Initialize() {
    if (!m_owner) {
        GiveUp("no scene");
        return;
    }
    // The "off" start makes no strips, so it ends at once through IsFinished's empty case.
    if (OverlaySwitch::IsOffArgument(*this)) {
        if (auto* running = OverlaySwitch::FindRunning<WaveEffect>(*this, m_owner, 1))
            running->m_off = true;
        return;
    }
    std::list<Objects::Object*> objects;
    m_owner->m_objectManager.GetLayerObjects(Objects::ObjectManager::LayerIndexFromName(m_position),
                                             objects);
    for (Objects::Object* object : objects) {
        auto* image = dynamic_cast<Objects::BoardObject*>(object);
        if (!image) continue;
        m_target = image->GetSerial();
        // Each image in the layer is cut, but m_target keeps only the last one's serial, so only
        // that image is hidden and shown again.
        if (!CutIntoStrips(*image)) return;
    }
}

bool WaveEffect::CutIntoStrips(Objects::BoardObject& image) {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const Drawing::TextureBoard* source = image.m_quad.get();
    if (!boards || !source || !source->m_texture) {
        GiveUp("no picture " + image.m_imageName);
        return false;
    }
    // The texture keeps its own recorded size: other boards show it too.
    const Drawing::Texture& texture = *source->m_texture;
    // Integer division drops any remainder: a 603-pixel-high image gives 120 strips, and its last
    // 3 rows are not cut.
    const int count = source->GetHeight() / kStripHeight;
    for (int k = 0; k < count; ++k) {
        Objects::BoardPtr strip(
            boards->CreateBoardForTexture(source->GetWidth(), kStripHeight, texture.GetWidth(),
                                          texture.GetHeight(), texture.GetSharedD3DTexture()));
        if (!strip) {
            GiveUp("no strip of " + image.m_imageName);
            return false;
        }
        // The opacity is 1, not 0: IsFinished counts a strip at 0 as done, so a fresh wobble would
        // otherwise read as finished before it fades in.
        SetBoardOpacity(strip.get(), 1);
        strip->m_y = kStripHeight * k;
        strip->SetSourcePosition(0, kStripHeight * k);
        m_strips.push_back(std::move(strip));
        // Strip k starts at phase -k, so it starts swaying later than the top strip: strip 0 moves
        // on the first update and strip 10 on the tenth.
        m_phases.push_back(-k);
    }
    return true;
}

Objects::BoardObject* WaveEffect::PresentTarget() const {
    return m_owner ? dynamic_cast<Objects::BoardObject*>(
                         FindInScene(&m_owner->m_objectManager, m_target))
                   : nullptr;
}

void WaveEffect::Update() {
    if (m_off) {
        // The image comes back at once, so it shows under the fading strips.
        if (Objects::BoardObject* target = PresentTarget()) target->m_visible = 1;
        for (const Objects::BoardPtr& strip : m_strips) {
            const int opacity = BoardOpacity(strip.get());
            // Opacity steps down by 5 while it is above 10 and then drops straight to 0: from 255
            // that runs 250, …, 15, 10, 0.
            SetBoardOpacity(strip.get(), opacity > 10 ? opacity - kFadeOutStep : 0);
        }
        return;
    }
    bool covered = true;
    for (std::size_t i = 0; i < m_strips.size(); ++i) {
        // A strip still below phase 0 is skipped; it is neither moved nor counted in the coverage
        // test.
        if (++m_phases[i] < 0) continue;
        Drawing::TextureBoard& strip = *m_strips[i];
        strip.m_x =
            static_cast<int>(kAmplitude * std::sin(static_cast<float>(m_phases[i]) / kPeriod));
        const int opacity = BoardOpacity(&strip);
        covered = covered && opacity > 249;
        // From 1 the opacity climbs by 5 and reaches 251 after 50 updates; on the next update it
        // reads above 249, is set to 255 and counts the strip as covered.
        SetBoardOpacity(&strip, opacity > 249 ? 255 : opacity + kFadeInStep);
    }
    // The strips now show the whole image: it would only show through their gaps.
    Objects::BoardObject* target = covered ? PresentTarget() : nullptr;
    if (target) {
        target->m_visible = 0;
        // Recorded so that Finalize restores only an image this wobble hid.
        m_hidTarget = true;
    }
}

void WaveEffect::Draw() {
    // All strips go into one batch that is drawn in one call; a null strip is left out.
    for (const Objects::BoardPtr& strip : m_strips)
        if (strip) m_batch.Add(*strip);
    m_batch.Draw();
}

bool WaveEffect::IsFinished() {
    // With no strips, all_of is true, so a wobble that cut nothing ends at once.
    return std::all_of(m_strips.begin(), m_strips.end(), [](const Objects::BoardPtr& strip) {
        return BoardOpacity(strip.get()) == 0;
    });
}

void WaveEffect::Finalize() {
    // The image is looked up by serial again, so an image deleted meanwhile is left alone.
    Objects::BoardObject* target = m_hidTarget ? PresentTarget() : nullptr;
    if (target) target->m_visible = 1;
    m_target = 0;
    m_strips.clear();
    m_phases.clear();
}

}  // namespace Effects
