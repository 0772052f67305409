// State 4: the player chooses from the choice list of the current select style, in every
// mode (auto, skip and jump wait for the player too). The list shows and reacts here; what a
// choice leads to is applied by the choice commands.
#pragma once

#include "scenario/ScenarioState.h"

namespace Objects {
class SelectObject;
}

namespace Scenario {

class SelectState : public BoxInputState {
public:
    // Takes the select object of the current style.
    void Enter(Scenes::ScenarioScene& scene) override;
    // Finalises it; harmless to repeat.
    void Exit(Scenes::ScenarioScene& scene) override;
    int Update(Scenes::ScenarioScene& scene) override;
    int UpdateAuto(Scenes::ScenarioScene& scene) override { return Update(scene); }
    int UpdateSkip(Scenes::ScenarioScene& scene) override { return Update(scene); }
    void Draw(Scenes::ScenarioScene& scene) override;

    // The window's rule first, then always the list.
    void OnLeftButtonDown(Scenes::ScenarioScene& scene, const Input::Point& position) override;
    void OnLeftButtonUp(Scenes::ScenarioScene& scene, const Input::Point& position) override;
    void OnMouseMove(Scenes::ScenarioScene& scene, const Input::Point& position) override;
    void OnKeyDown(Scenes::ScenarioScene& scene, int key) override;

    Objects::SelectObject* m_selectObject = nullptr;  // the conductor's
};

}  // namespace Scenario
