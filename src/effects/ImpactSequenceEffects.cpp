/*
 * Registers three effects by script name and builds each as one sprite sequence of timed parts,
 * filled in Build from a small table of rows. The blood splash also takes a variant from its
 * argument, which sets the angle, an x offset from the position layer's anchor, a fixed y and a
 * flip for the whole sequence. Each part takes its picture, place, scale and alpha ranges, a start
 * delay and a duration; the rows are laid end to end, each starting where the one before it ends.
 */
#include "effects/ImpactSequenceEffects.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "effects/EffectArguments.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

// The names are written here in UTF-8 and converted once, at static initialisation, into the text
// that script names are compared with.
const EffectRegistration<BloodSplashEffect> kBloodRegistration(Utility::Utf8ToString("血しぶき"));
const EffectRegistration<IronGrilleEffect> kGrilleRegistration(Utility::Utf8ToString("鉄格子"));
const EffectRegistration<ThunderForPositionEffect> kThunderRegistration(
    Utility::Utf8ToString("電撃"));

enum class Flip { kNone, kVertical, kHorizontal };

struct SplashVariant {
    const char* word;  // UTF-8; null for the reading in degrees
    float angle;
    int offsetX;  // from the anchor x
    int y;
    Flip flip;
};

constexpr std::array<SplashVariant, 4> kSplashVariants{{
    {"縦右", 0.5235988f, -256, 0, Flip::kNone},
    {"縦左", -0.61086524f, -306, 0, Flip::kHorizontal},
    {"横右", 1.6231562f, -306, 30, Flip::kVertical},
    {"横左", 1.5707964f, -156, 40, Flip::kNone},
}};

// An empty argument gives the first row and a word of the table gives its row, compared after the
// same conversion. Anything else is read as degrees by DegreesArgument and placed as the first row
// is, with no flip. That fallback row has a null word, so it is built here rather than kept in the
// table the loop walks.
SplashVariant SplashVariantFor(const std::string& argument) {
    if (argument.empty()) return kSplashVariants[0];
    for (const SplashVariant& variant : kSplashVariants)
        if (argument == Utility::Utf8ToString(variant.word)) return variant;
    return {nullptr, DegreesArgument(argument), -256, 0, Flip::kNone};
}

}  // namespace

void BloodSplashEffect::Build() {
    struct Row {
        int delay;
        int duration;
        float scaleFrom;
        float scaleTo;
        std::uint8_t alphaFrom;
        std::uint8_t alphaTo;
    };
    // Each row starts where the one before it ends (0+2=2, 2+1=3, ... 17+14=31), so the seven
    // pictures play back to back for 31 updates: four at scale 0.9 and alpha 200, then growing and
    // fading down to 10.
    constexpr std::array<Row, 7> kRows{{
        {0, 2, 0.9f, 0.9f, 200, 200},
        {2, 1, 0.9f, 0.9f, 200, 200},
        {3, 1, 0.9f, 0.9f, 200, 200},
        {4, 1, 0.9f, 0.9f, 200, 200},
        {5, 6, 0.9f, 1.0f, 200, 150},
        {11, 6, 1.0f, 1.0f, 150, 100},
        {17, 14, 0.9f, 1.0f, 100, 10},
    }};
    const SplashVariant variant = SplashVariantFor(m_argument);
    SpriteSequence& sequence = AddSequence(0);
    // The flip is set on the sequence, so every part shares it.
    sequence.m_flipVertical = variant.flip == Flip::kVertical ? 1 : 0;
    sequence.m_flipHorizontal = variant.flip == Flip::kHorizontal ? 1 : 0;
    const std::string folder = EffectTexturePath("Effect/血しぶき/");
    // Only x follows the anchor; y comes from the variant, whatever the position layer's y is.
    const int x = LayerAnchor(m_position).x + variant.offsetX;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        // i + 1 stays below 10, so the fixed "0" gives tishibuki_01 to tishibuki_07.
        const std::string path = folder + "tishibuki_0" + std::to_string(i + 1) + ".png";
        sequence.Add(std::make_unique<SpriteSequencePart>(
            path, x, variant.y, row.scaleFrom, row.scaleTo, variant.angle, 0.0f, row.alphaFrom,
            row.alphaTo, row.delay, row.duration));
    }
}

void IronGrilleEffect::Build() {
    struct Row {
        int x;
        int delay;
        int duration;
        float scaleFrom;
        std::uint8_t alphaFrom;
    };
    // The last part never ends, so the grille stays until it is removed by name or cleared.
    constexpr std::array<Row, 6> kRows{{
        {0, 0, 5, 1.1f, 0},
        {0, 5, 3, 1.0f, 255},
        {5, 8, 1, 1.0f, 255},
        {-5, 9, 1, 1.0f, 255},
        {5, 10, 1, 1.0f, 255},
        {0, 11, -1, 1.0f, 255},
    }};
    // The rows run back to back (5, 8, 9, 10, 11). The first part zooms from 1.1 to 1.0 while its
    // alpha rises from 0 to 255, and the next holds. Three one-update parts then shift x by 5, -5
    // and 5 to jolt the grille, before the last part settles at x 0.
    SpriteSequence& sequence = AddSequence(0);
    const std::string path = EffectTexturePath("Effect/鉄格子/") + "tetugousi.png";
    for (const Row& row : kRows)
        sequence.Add(std::make_unique<SpriteSequencePart>(path, row.x, 0, row.scaleFrom, 1.0f, 0.0f,
                                                          0.0f, row.alphaFrom, 255, row.delay,
                                                          row.duration));
}

void ThunderForPositionEffect::Build() {
    // Frame i starts at 3*(i-1) and lasts 3, so the 21 frames fill updates 0 to 62 with no gap.
    constexpr int kFrames = 21;
    constexpr int kUpdatesPerFrame = 3;
    SpriteSequence& sequence = AddSequence(0);
    const std::string folder = EffectTexturePath("Effect\\電撃\\");
    const Setting::SettingPoint anchor = LayerAnchor(m_position);
    for (int i = 1; i <= kFrames; ++i) {
        char file[32];
        // %02d gives sunder01.png to sunder21.png, well within the buffer.
        std::snprintf(file, sizeof file, "sunder%02d.png", i);
        sequence.Add(std::make_unique<SpriteSequencePart>(
            folder + file, anchor.x - 256, anchor.y, 1.0f, 1.0f, 0.0f, 0.0f, 255, 255,
            kUpdatesPerFrame * (i - 1), kUpdatesPerFrame));
    }
}

}  // namespace Effects
