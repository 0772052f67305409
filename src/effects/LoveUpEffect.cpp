/*
 * Registers two effects that share AffectionRiseEffect and differ only in their counts. Build
 * takes the character row from the argument, adds one sequence per emblem and one per fluff, each
 * with its own random drift, and plays a sound. Every sequence moves up by its rise each update,
 * and its parts fade in and out on their own delays, so the cloud appears scattered over time.
 */
#include "effects/LoveUpEffect.h"

#include <array>
#include <cmath>

#include "audio/SoundManager.h"
#include "drawing/TextureBoard.h"
#include "effects/EffectArguments.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<LoveUpEffect> kRegistration(Utility::Utf8ToString("好感度上昇"));
const EffectRegistration<LoveLittleBitUpEffect> kLittleRegistration(
    Utility::Utf8ToString("好感度ちょっと上昇"));

// The game's characters, in the order of their emblem pictures.
constexpr std::array<AffectionRiseEffect::ImageEntry, 6> kImageTable{{
    {"ユイ", "koukan_up_ch13.png"},
    {"ミナ", "koukan_up_ch14.png"},
    {"灯守", "koukan_up_ch15.png"},
    {"灯里", "koukan_up_ch16.png"},
    {"澄花", "koukan_up_ch17.png"},
    {"凪", "koukan_up_ch18.png"},
}};

constexpr std::uint32_t kFluffTint = 0xFFFAFAB4;  // pale yellow

// One placement's random values, drawn in this order: angle, spin, scale, rise, delay; the
// caller then draws x and y.
struct Drift {
    float angle;
    float spin;
    int scalePercent;
    double rise;  // pixels per update, upwards
    int delay;
};

// In the order drawn: angle 0 to 359 degrees; spin -1.0 to 0.9 degrees in steps of 0.1;
// scalePercent is the base plus 0 to 9; rise -1.0 to -1.9; delay 0 to 89. Changing this order
// changes every placement drawn from the same random sequence.
Drift DrawDrift(int scaleBase) {
    Drift drift{};
    drift.angle = static_cast<float>(Utility::RandomBelow(360)) * kRadiansPerDegree;
    drift.spin = static_cast<float>((Utility::RandomBelow(20) / 10.0 - 1.0) * kRadiansPerDegree);
    drift.scalePercent = Utility::RandomBelow(10) + scaleBase;
    drift.rise = (-10 - Utility::RandomBelow(10)) / 10.0;
    drift.delay = Utility::RandomBelow(90);
    return drift;
}

// Below the top edge by as far as the rise carries it while it waits, so that it first
// shows between `top` and `top` + 299.
int StartY(int top, const Drift& drift) {
    // For example, delay 40 and rise -1.5 add 60, so y is top + 60 + 0..299, and the picture has
    // climbed back to top..top + 299 by the time it shows.
    return static_cast<int>(Utility::RandomBelow(300) + top + std::fabs(drift.delay * drift.rise));
}

}  // namespace

const std::string& AffectionRiseEffect::DefaultKey() {
    // Converted once, on the first call.
    static const std::string key = Utility::Utf8ToString(kImageTable[0].key);
    return key;
}

const AffectionRiseEffect::ImageEntry* AffectionRiseEffect::FindEntry(const std::string& key) {
    for (const ImageEntry& entry : kImageTable)
        if (key == Utility::Utf8ToString(entry.key)) return &entry;
    return nullptr;
}

void AffectionRiseEffect::Build() {
    // An empty argument falls back to the first row's key; any other must equal a key exactly.
    const std::string key = m_argument.empty() ? DefaultKey() : m_argument;
    const ImageEntry* entry = FindEntry(key);
    if (!entry) {
        // Returning here also skips the sound.
        GiveUp("no character " + key + " for the emblems");
        return;
    }
    const int anchorX = LayerAnchor(m_position).x;
    const std::string folder = EffectTexturePath("Effect/好感度上昇/");
    AddEmblems(folder + entry->image, anchorX);
    AddFluffs(folder + "watage_bara_02.png", anchorX);
    // Heard even when none of the pictures loaded and the effect gives up.
    if (Audio::SoundManager* sounds = Audio::SoundManager::GetInstance()) {
        sounds->Load(kSoundName, 1, false, true);
        sounds->Play(kSoundName, false);
    }
}

void AffectionRiseEffect::AddEmblems(const std::string& image, int anchorX) {
    for (int i = 0; i < m_emblems; ++i) {
        const Drift drift = DrawDrift(20);
        const float scale = drift.scalePercent / 100.0f;
        // The first m_emblems/2 emblems go left of the anchor (-200 to -71) and the rest go right
        // (20 to 149), so 8 emblems give four on each side. Their scale is 0.20 to 0.29.
        const int x = anchorX + Utility::RandomBelow(130) + (i < m_emblems / 2 ? -200 : 20);
        const int y = StartY(156, drift);
        SpriteSequence& sequence = AddSequence(0);
        sequence.m_velocityY = static_cast<float>(drift.rise);
        // Each emblem fades from 240 to 0 over 160 updates after its delay.
        sequence.Add(std::make_unique<SpriteSequencePart>(image, x, y, scale, scale, drift.angle,
                                                          drift.spin, 240, 0, drift.delay, 160));
    }
}

void AffectionRiseEffect::AddFluffs(const std::string& image, int anchorX) {
    const int left = m_fluffs / 2;  // the smaller half of an odd count goes left
    for (int j = 0; j < m_fluffs; ++j) {
        const Drift drift = DrawDrift(50);
        const float s = drift.scalePercent / 100.0f;
        // Left fluffs span -200 to -31 and right ones -30 to 139; with 15 fluffs, 7 go left and 8
        // go right. Their scale is 0.50 to 0.59.
        const int x = anchorX + Utility::RandomBelow(170) + (j < left ? -200 : -30);
        const int y = StartY(188, drift);
        SpriteSequence& sequence = AddSequence(1);
        sequence.m_velocityY = static_cast<float>(drift.rise);
        // Each fluff has three parts: a tinted glow fading from 250 to 0 over 120 from the delay;
        // from delay+10, a copy growing by 0.2 while its alpha rises from 0 to 250 over 30; and
        // from delay+40, that copy shrinking back and fading out over 40.
        auto glow = std::make_unique<SpriteSequencePart>(image, x, y, s, s, drift.angle, drift.spin,
                                                         250, 0, drift.delay, 120);
        // The tint goes only on the glow's board, and only when its picture loaded.
        if (glow->m_board)
            glow->m_board->SetCornerColors(kFluffTint, kFluffTint, kFluffTint, kFluffTint, 0);
        sequence.Add(std::move(glow));
        sequence.Add(std::make_unique<SpriteSequencePart>(
            image, x, y, s, s + 0.2f, drift.angle, drift.spin, 0, 250, drift.delay + 10, 30));
        sequence.Add(std::make_unique<SpriteSequencePart>(
            image, x, y, s + 0.2f, s, drift.angle, drift.spin, 250, 0, drift.delay + 40, 40));
    }
}

}  // namespace Effects
