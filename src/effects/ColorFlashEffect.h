// The short flashes: 画面色フラッシュ (a named or hexadecimal colour in front of everything),
// 画面フラッシュ白 (white, above the backgrounds and below the characters) and 毒 (the poison
// picture in front of everything). A board's opacity rises by a step while below a threshold,
// then jumps to 255, falls by a step while above a threshold, then drops to 0 and the flash
// is finished.
#pragma once

#include <cstdint>
#include <string>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

class ColorFlashEffect : public Effect {
public:
    enum Phase { kRising = 0, kFalling = 1, kDone = 2 };

    // Empty: white; six bytes: hexadecimal RGB (black when unreadable); else a colour name
    // (赤 緑 青 黄 紫 水 黒 白), white when none matches. Always opaque.
    static std::uint32_t ColorFromArgument(const std::string& argument);

    void Initialize() override;
    void Finalize() override { m_board.reset(); }
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return m_phase == kDone; }
    int GetLayer() override { return 24; }

protected:
    struct Steps {
        int riseBelow;
        int riseStep;
        int fallAbove;
        int fallStep;
    };
    virtual Steps GetSteps() const { return {176, 80, 80, 80}; }
    // The board at its start opacity.
    virtual Objects::BoardPtr MakeBoard();
    Objects::BoardPtr MakeScreenBoard(std::uint32_t color);

    int m_phase = kRising;
    Objects::BoardPtr m_board;
};

class WhiteFlashEffect : public ColorFlashEffect {
public:
    int GetLayer() override { return 2; }

protected:
    Objects::BoardPtr MakeBoard() override;
};

class PoisonEffect : public ColorFlashEffect {
protected:
    Steps GetSteps() const override { return {246, 10, 10, 10}; }
    Objects::BoardPtr MakeBoard() override;
};

}  // namespace Effects
