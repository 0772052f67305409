/*
 * Reads the lamp rows of a background from the game database and turns each into a tinted,
 * additive glow board. Initialize builds the boards, Update steps the opacity of each flickering
 * lamp, and Draw draws every lamp. A flickering lamp adds its pattern's negative step while
 * dimming, until its opacity falls below low. It then adds the positive step while brightening,
 * until its opacity reaches high.
 */
#include "effects/BgLampEffect.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "effects/EffectBoards.h"
#include "effects/EffectManager.h"
#include "io/DataBaseManager.h"
#include "sqlite/PreparedStatement.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

const EffectRegistration<BgLampEffect> kRegistration(Utility::Utf8ToString("背景行灯"));

// A lamp of size 280 is drawn at its picture's own size.
constexpr float kUnitSize = 280.0f;
constexpr int kAdditive = 1;

// Per pattern: the opacity step of a dimming lamp, and the bounds it turns at.
struct Flicker {
    int step;
    int low;   // below this a lamp brightens
    int high;  // at or above this it dims
};
constexpr std::array<Flicker, BgLampEffect::kPatternCount> kFlickers{{
    {-4, 50, 255},
    {-2, 50, 200},
    {-8, 100, 150},
}};

}  // namespace

std::uint32_t BgLampEffect::LampRow::Colour() const {
    // Each channel keeps to its own byte: green 256 must not light red, nor blue -1 all four.
    const auto channel = [](int value) {
        return static_cast<std::uint32_t>(std::clamp(value, 0, 255));
    };
    // Alpha 300, red 10, green 256 and blue -1 pack as 0xFF0AFF00.
    return channel(alpha) << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

bool BgLampEffect::QueryLamps(const std::string& backgroundName, std::vector<LampRow>& rows) {
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    const auto statement =
        databases ? databases->m_gameData.Prepare("SELECT * FROM andon where bgname = ?") : nullptr;
    if (!statement) return false;
    statement->Reset();
    statement->BindText(1, backgroundName);
    while (statement->Step()) {
        LampRow row;
        int* const columns[] = {&row.image,  &row.x,       &row.y,       &row.size,
                                &row.unused, &row.flicker, &row.pattern, &row.alpha,
                                &row.red,    &row.green,   &row.blue};
        // Column i + 1 fills the i-th field, skipping column 0. The field order in columns must
        // match the table's column order.
        for (int i = 0; i < 11; ++i) *columns[i] = statement->ColumnInt(i + 1);
        rows.push_back(row);
    }
    return true;
}

void BgLampEffect::Initialize() {
    if (m_argument.empty()) return;
    std::vector<LampRow> rows;
    // A failed query is only logged, and the effect then runs with no lamps.
    if (!QueryLamps(m_argument, rows))
        Debug::DebugManager::Log("<effect> " + m_name + ": the lamp table cannot be read");
    for (const LampRow& row : rows) {
        // The flicker tables hold three patterns; any other would read past them.
        if (row.pattern < 0 || row.pattern >= kPatternCount) {
            Debug::DebugManager::Log("<effect> " + m_name + ": lamp pattern " +
                                     std::to_string(row.pattern) + " of " + m_argument +
                                     " refused (0, 1 or 2)");
            continue;
        }
        char image[32];
        // Image 3 gives "fire03.png"; a number of 100 or more prints all of its digits.
        std::snprintf(image, sizeof image, "fire%02d.png", row.image);
        Lamp lamp;
        lamp.board = MakeImageBoard(*this, Utility::Utf8ToString("背景行灯\\") + image);
        if (!lamp.board) return;
        const std::uint32_t colour = row.Colour();
        // The row's alpha goes into the corner colours, while the board's own opacity starts at
        // full, 255.
        lamp.board->SetCornerColors(colour, colour, colour, colour, 0);
        SetBoardOpacity(lamp.board.get(), 255);
        lamp.board->m_x = row.x;
        lamp.board->m_y = row.y;
        // A size of 140 gives a scale of 0.5.
        lamp.board->m_scale = static_cast<float>(row.size) / kUnitSize;
        lamp.board->m_blendMode = kAdditive;
        lamp.pattern = row.pattern;
        // Any nonzero flicker column makes the lamp start dimming from 255.
        lamp.mode = row.flicker != 0 ? kDimming : kSteady;
        m_lamps.push_back(std::move(lamp));
    }
}

void BgLampEffect::Update() {
    for (Lamp& lamp : m_lamps) {
        if (lamp.mode == kSteady) continue;
        const Flicker& flicker = kFlickers[static_cast<std::size_t>(lamp.pattern)];
        const int change = lamp.mode == kDimming ? flicker.step : -flicker.step;
        const int opacity = std::clamp(BoardOpacity(lamp.board.get()) + change, 0, 255);
        SetBoardOpacity(lamp.board.get(), opacity);
        // Pattern 1 from 255 dims by 2 to 49, which is below 50, then brightens by 2 to 201, which
        // is at or above 200, and dims again.
        if (opacity < flicker.low)
            lamp.mode = kBrightening;
        else if (opacity >= flicker.high)
            lamp.mode = kDimming;
    }
}

void BgLampEffect::Draw() {
    for (Lamp& lamp : m_lamps) DrawBoard(lamp.board.get());
}

}  // namespace Effects
