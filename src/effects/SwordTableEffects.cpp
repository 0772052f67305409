/*
 * Registers three sword effects that each build their cuts from one fixed table through the shared
 * AddRows. Every cut is stepped by the shared shown-cut step at the opacity that each subclass
 * passes to the constructor. The tables differ only in pictures, places and timing; only the cut
 * effect shifts its rows by the position's layer anchor.
 */
#include "effects/SwordTableEffects.h"

#include <array>
#include <string>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "effects/EffectArguments.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<SwordAttackEffect> kAttackRegistration(Utility::Utf8ToString("突き"));
const EffectRegistration<SwordCutEffect> kCutRegistration(Utility::Utf8ToString("斬戟"));
const EffectRegistration<SwordEffect> kSwordRegistration(Utility::Utf8ToString("剣戟"));

using Row = SwordTableEffect::Row;

// Four thrusts 26 updates apart. Each is a stab (tuki_01 then tuki_02) followed by a cut at scale
// 0.8 and then 1.0, placed 128 pixels left of and above the stab.
constexpr std::array<Row, 16> kThrustRows{{
    {"tuki_01.png", 385, 161, 0, 2, 1.0f},
    {"tuki_02.png", 385, 161, 2, 4, 1.0f},
    {"zan_03.png", 257, 33, 6, 3, 0.8f},
    {"zan_04.png", 257, 33, 9, 2, 1.0f},
    {"tuki_01.png", 125, 300, 26, 2, 1.0f},
    {"tuki_02.png", 125, 300, 28, 4, 1.0f},
    {"zan_03.png", -3, 172, 32, 3, 0.8f},
    {"zan_04.png", -3, 172, 35, 2, 1.0f},
    {"tuki_01.png", 643, 303, 52, 2, 1.0f},
    {"tuki_02.png", 643, 303, 54, 4, 1.0f},
    {"zan_03.png", 515, 175, 58, 3, 0.8f},
    {"zan_04.png", 515, 175, 61, 2, 1.0f},
    {"tuki_01.png", 253, 57, 78, 2, 1.0f},
    {"tuki_02.png", 253, 57, 80, 4, 1.0f},
    {"zan_03.png", 125, -75, 84, 3, 0.8f},
    {"zan_04.png", 125, -75, 87, 2, 1.0f},
}};

// Every cut at the shared position: x from the anchor, y 0.
constexpr std::array<Row, 3> kCutRows{{
    {"zan3_01.png", 0, 0, 0, 5, 1.0f},
    {"zan3_02.png", 0, 0, 5, 7, 1.0f},
    {"zan3_03.png", 0, 0, 12, 8, 1.2f},
}};

// Three slashes 30 updates apart at x 0, 512 and 256. Each shows two pictures of its own, then
// Zan_03 and Zan_04 at growing scale.
constexpr std::array<Row, 12> kSlashRows{{
    {"Zan_01.png", 0, 0, 0, 2, 1.0f},
    {"Zan_02.png", 0, 0, 2, 5, 1.0f},
    {"Zan_03.png", 0, 0, 7, 3, 1.2f},
    {"Zan_04.png", 0, 0, 9, 3, 1.6f},
    {"Zan_07.png", 512, 0, 30, 2, 1.0f},
    {"Zan_08.png", 512, 0, 32, 5, 1.0f},
    {"Zan_03.png", 512, 0, 37, 3, 1.2f},
    {"Zan_04.png", 512, 0, 40, 3, 1.6f},
    {"Zan_05.png", 256, 0, 60, 2, 1.0f},
    {"Zan_06.png", 256, 0, 62, 5, 1.0f},
    {"Zan_03.png", 256, 0, 67, 3, 1.2f},
    {"Zan_04.png", 256, 0, 70, 3, 1.6f},
}};

}  // namespace

// Every cut goes through the shared step; only the opacity differs from one effect to another.
void SwordTableEffect::Step(EffectCut& cut) { StepShownCut(cut, m_startOpacity); }

void SwordTableEffect::AddRows(std::span<const Row> rows, int offsetX) {
    const std::string folder = EffectTexturePath("Effect/剣戟/");
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    for (const Row& row : rows) {
        const std::string path = folder + row.image;
        // A failed load, or no manager, still adds the cut with a null board, with its path passed
        // along. For the cut effect, an anchor x of 600 puts every row at x 88.
        AddCut(boards ? boards->CreateImageBoard(path) : nullptr, path, row.x + offsetX, row.y,
               row.scale, 1, row.delay, row.duration, EffectCut::kWaiting);
    }
}

void SwordAttackEffect::Build() { AddRows(kThrustRows, 0); }

void SwordCutEffect::Build() { AddRows(kCutRows, LayerAnchor(m_position).x - 512); }

void SwordEffect::Build() { AddRows(kSlashRows, 0); }

}  // namespace Effects
