// State 4: the player chooses from the choice list of the current select style, in every
// mode (auto, skip and jump wait for the player too). The auto, skip and jump buttons are
// off while the list is open. The choice adds its points to its variable and restarts the
// script at the line after its block's label; a list that closes with nothing chosen lets
// the script go on after the choice.
#pragma once

#include "scenario/ScenarioState.h"

namespace Objects {
class SelectObject;
}

namespace Scenario {

class SelectState : public BoxInputState {
public:
    // The play variable that shows the last affection change.
    static constexpr const char* kTargetAffection = "対象好感度";

    // Shows the play scene's choices on the select object of the current style and opens
    // "dialogue" as the current window.
    void Enter(Scenes::ScenarioScene& scene) override;
    // Finalises the list, forgets the choices and gives the mode buttons back; harmless to
    // repeat.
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

    // Applies the chosen item: its points, then the script again from its block.
    void ApplyChoice(Scenes::ScenarioScene& scene);

    Objects::SelectObject* m_selectObject = nullptr;  // the conductor's
};

}  // namespace Scenario
