/*
 * Registers the flash, slash and sword-stroke effects under their names and builds each one's
 * single sequence on blend mode 1. The flash and the slash share kFlashRows through AddFlashFrames
 * and differ only in folder, prefix, anchor offset, y, scale and their two direction angles. The
 * stroke uses its own three rows on one picture. DirectionAngle turns the argument into the angle
 * before any part is made.
 */
#include "effects/SlashSequenceEffects.h"

#include <array>
#include <cstdint>
#include <string>

#include "effects/EffectArguments.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<AttackFlashEffect> kFlashRegistration(Utility::Utf8ToString("一閃"));
const EffectRegistration<AttackSlashEffect> kSlashRegistration(Utility::Utf8ToString("斬撃"));
const EffectRegistration<SlashEffect> kSwordRegistration(Utility::Utf8ToString("刀"));

struct FrameRow {
    int delay;
    int duration;
    std::uint8_t alphaFrom;
    std::uint8_t alphaTo;
};

// Shared by the flash and the slash: six overlapping frames, the last fading out.
constexpr std::array<FrameRow, 6> kFlashRows{{
    {0, 5, 250, 250},
    {4, 5, 250, 250},
    {8, 5, 250, 250},
    {12, 5, 250, 250},
    {16, 10, 250, 250},
    {20, 6, 250, 20},
}};

// The angle the argument gives: the right and left words, else degrees; empty reads as right.
float DirectionAngle(const std::string& argument, float right, float left) {
    // An empty argument is treated as the right word, so it gets the `right` angle.
    const std::string word = argument.empty() ? Utility::Utf8ToString("右") : argument;
    if (word == Utility::Utf8ToString("右")) return right;
    if (word == Utility::Utf8ToString("左")) return left;
    // Any other word is read as degrees by DegreesArgument.
    return DegreesArgument(word);
}

// `prefix`_01.png to _06.png at one place, scale and angle.
void AddFlashFrames(SpriteSequence& sequence, const std::string& folder, const char* prefix, int x,
                    int y, float scale, float angle) {
    // Row i names picture i + 1, so the six rows give _01 to _06; the single "_0" prefix on the
    // number holds only while there are at most nine rows.
    for (std::size_t i = 0; i < kFlashRows.size(); ++i) {
        const FrameRow& row = kFlashRows[i];
        const std::string path = folder + prefix + "_0" + std::to_string(i + 1) + ".png";
        // Scale from and to are equal and spin is 0, so only the alpha moves: the last row goes
        // from 250 to 20 over 6 updates, a step of about -38.33 per update.
        sequence.Add(std::make_unique<SpriteSequencePart>(path, x, y, scale, scale, angle, 0.0f,
                                                          row.alphaFrom, row.alphaTo, row.delay,
                                                          row.duration));
    }
}

}  // namespace

void AttackFlashEffect::Build() {
    // Pi radians for the right word and 0 for the left.
    const float angle = DirectionAngle(m_argument, 3.1415927f, 0.0f);
    AddFlashFrames(AddSequence(1), EffectTexturePath("Effect/一閃/"), "isenbig",
                   LayerAnchor(m_position).x - 512, 70, 1.1f, angle);
}

void AttackSlashEffect::Build() {
    const float angle = DirectionAngle(m_argument, 2.268928f, 0.87266463f);
    AddFlashFrames(AddSequence(1), EffectTexturePath("Effect/斬撃/"), "zangeki",
                   LayerAnchor(m_position).x - 256, 60, 1.0f, angle);
}

void SlashEffect::Build() {
    // A fade in from 0 to 250 over 5 updates (50 per update), a hold that starts at update 5 and
    // lasts 2, then a fade out from 250 to 0 that starts at update 7 and lasts 6.
    constexpr std::array<FrameRow, 3> kRows{{{0, 5, 0, 250}, {5, 2, 250, 250}, {7, 6, 250, 0}}};
    SpriteSequence& sequence = AddSequence(1);
    // Set before the parts are added, so that every one of them is drawn upside down.
    sequence.m_flipVertical = m_argument == Utility::Utf8ToString("左") ? 1 : 0;
    const std::string path = EffectTexturePath("Effect/刀/") + "EffectSword03.png";
    // Every row shares the same picture and place; only the timing and alpha differ.
    const int x = LayerAnchor(m_position).x - 256;
    for (const FrameRow& row : kRows)
        sequence.Add(std::make_unique<SpriteSequencePart>(path, x, 70, 1.0f, 1.0f, 0.0f, 0.0f,
                                                          row.alphaFrom, row.alphaTo, row.delay,
                                                          row.duration));
}

}  // namespace Effects
