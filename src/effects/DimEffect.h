// "薄暗く": a dark shade over the whole screen on layer 16, fading in to 195 in 40 updates and
// staying until the script starts "薄暗く" again with the argument "off". The argument shapes
// the shade: "上下" dark at the top, "下上" at the bottom, "左右" at the left, "右左" at the
// right (the other side at 0x64 of 0xFF), anything else evenly dark. The "off" instance stays,
// invisible, until a clear.
#pragma once

#include "effects/Effect.h"
#include "effects/OverlaySwitch.h"
#include "objects/BoardPtr.h"

namespace Effects {

class DimEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override { m_board.reset(); }
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return m_finished; }
    int GetLayer() override { return 16; }
    bool IsSwitchedOff() const override {
        return m_state == OverlayState::TurningOff || m_state == OverlayState::Off;
    }

    int m_counter = 0;
    bool m_finished = false;
    OverlayState m_state = OverlayState::None;
    Objects::BoardPtr m_board;
};

}  // namespace Effects
