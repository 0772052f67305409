// "背景行灯": the lamps of a background, read from the game database's table "andon" by the
// background name given as the argument. Each lamp is a tinted, additive glow at its place and
// size; a flickering lamp dims and brightens between the bounds of its pattern (0, 1 or 2).
// Layer 2; stays until cleared.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class BgLampEffect : public Effect {
public:
    enum Mode { kDimming = 0, kBrightening = 1, kSteady = 2 };
    static constexpr int kPatternCount = 3;

    // One row of "andon", by column position (column 0, the background name, is the key).
    struct LampRow {
        int image = 0;
        int x = 0;
        int y = 0;
        int size = 0;
        int unused = 0;
        int flicker = 0;  // 0: steady
        int pattern = 0;
        int alpha = 0;
        int red = 0;
        int green = 0;
        int blue = 0;

        // Alpha, red, green and blue packed as ARGB, each held to 0..255.
        std::uint32_t Colour() const;
    };

    struct Lamp {
        Objects::BoardPtr board;
        int pattern = 0;
        int mode = kSteady;
    };

    // Appends the rows of `backgroundName` to `rows`; false, adding nothing, when the table
    // cannot be queried.
    static bool QueryLamps(const std::string& backgroundName, std::vector<LampRow>& rows);

    void Initialize() override;
    void Finalize() override { m_lamps.clear(); }
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 2; }

    std::vector<Lamp> m_lamps;
};

}  // namespace Effects
