/*
 * Builds the crow effect as three sprite sequences: a crow of 24 timed parts cycling five wing
 * pictures, its sequence drifting sideways, down and fainter, and two feathers falling at
 * different speeds. The argument picks the side: the exact left text mirrors the crow, starts it
 * at x -256 and sends it right, and any other text starts it at 768 and sends it left.
 */
#include "effects/CrowInEffect.h"

#include <array>
#include <string>

#include "effects/EffectArguments.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<CrowInEffect> kRegistration(Utility::Utf8ToString("カラス出現"));

// Each row shows one wing picture from `delay` for `duration`. Each delay is the previous delay
// plus its duration (0+4=4, 4+4=8, 8+1=9), so the rows play back to back: a beat 22 long, repeated
// three times, ending at 66.
struct WingRow {
    int image;  // crow_0N.png
    int delay;
    int duration;
};

// The wing beat, cycling the five wing pictures.
constexpr std::array<WingRow, 24> kWingRows{{
    {1, 0, 4},  {2, 4, 4},  {3, 8, 1},  {4, 9, 3},  {5, 12, 3}, {4, 15, 1}, {3, 16, 3}, {2, 19, 3},
    {1, 22, 4}, {2, 26, 4}, {3, 30, 1}, {4, 31, 3}, {5, 34, 3}, {4, 37, 1}, {3, 38, 3}, {2, 41, 3},
    {1, 44, 4}, {2, 48, 4}, {3, 52, 1}, {4, 53, 3}, {5, 56, 3}, {4, 59, 1}, {3, 60, 3}, {2, 63, 3},
}};

}  // namespace

void CrowInEffect::Build() {
    // Only the exact converted text selects the left side; empty or any other text takes the
    // right.
    const bool fromLeft = m_argument == Utility::Utf8ToString("左");
    const std::string folder = EffectTexturePath("Effect/カラス出現/");
    const int crowX = fromLeft ? -256 : 768;
    constexpr int kCrowY = -256;
    const std::array<int, 2> featherX =
        fromLeft ? std::array<int, 2>{100, 250} : std::array<int, 2>{750, 900};

    SpriteSequence& crow = AddSequence(0);
    crow.m_flipHorizontal = fromLeft ? 1 : 0;
    crow.m_velocityX = fromLeft ? 6.0f : -6.0f;
    crow.m_velocityY = 5.0f;
    crow.m_alphaDrift = -4.0f;
    for (const WingRow& row : kWingRows)
        crow.Add(std::make_unique<SpriteSequencePart>(
            folder + "crow_0" + std::to_string(row.image) + ".png", crowX, kCrowY, 0.5f, 0.5f, 0.0f,
            0.0f, 250, 250, row.delay, row.duration));

    const std::string feather = folder + "feather.png";
    // The feathers start at y 0 at fixed x on the chosen side and fall at 3 and 5 per step. The
    // second starts 5 later and lasts 112, against the first's 180.
    SpriteSequence& first = AddSequence(0);
    first.m_velocityY = 3.0f;
    first.Add(std::make_unique<SpriteSequencePart>(feather, featherX[0], 0, 0.8f, 0.8f, 0.0f, 0.0f,
                                                   200, 10, 0, 180));
    SpriteSequence& second = AddSequence(0);
    second.m_velocityY = 5.0f;
    second.Add(std::make_unique<SpriteSequencePart>(feather, featherX[1], 0, 0.5f, 0.5f, 4.712389f,
                                                    0.0f, 200, 10, 5, 112));
}

}  // namespace Effects
