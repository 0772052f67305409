// "下火": low flames along the screen in the layer the position names: two layers of the fire
// picture ("Effect\下火\sitabi.png"), the first scrolling sideways, the second flickering over
// it, and drifting embers ("hinokosita.png"), all additive. They fade in over 51 updates and
// burn until the script starts "下火" again with the argument "off" and the same position;
// that search looks in the current scene. A missing picture ends the effect at once.
#pragma once

#include "effects/Effect.h"
#include "effects/OverlaySwitch.h"
#include "objects/BoardPtr.h"

namespace Effects {

class FlameEffect : public Effect {
public:
    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    // The "off" instance (state None) ends at once.
    bool IsFinished() override { return m_state == OverlayState::None || m_finished; }
    int GetLayer() override { return m_layer; }
    bool IsSwitchedOff() const override {
        return m_state == OverlayState::TurningOff || m_state == OverlayState::Off;
    }

    bool m_finished = false;
    int m_counter = 0;
    int m_layer = 25;
    OverlayState m_state = OverlayState::None;
    Objects::BoardPtr m_fireA;   // scrolls sideways
    Objects::BoardPtr m_fireB;   // flickers
    Objects::BoardPtr m_embers;  // drift up and left

private:
    bool HasBoards() const { return m_fireA && m_fireB && m_embers; }
    void SetOpacity(int opacity, bool withB);
};

}  // namespace Effects
