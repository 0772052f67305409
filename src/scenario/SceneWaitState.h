// State 8: entered by a command that pushed a screen over the play scene. The conductor runs
// only while the play scene is current, so its first step after the screen has returned
// goes on; with the option selectstop on, auto and skip stop there. Takes no input.
#pragma once

#include "scenario/ScenarioState.h"

namespace Scenario {

class SceneWaitState : public IScenarioState {
public:
    void Enter(Scenes::ScenarioScene&) override {}
    // The jump button follows the jump option again and the jump counts as unused.
    void Exit(Scenes::ScenarioScene& scene) override;
    int Update(Scenes::ScenarioScene& scene) override;
    int UpdateAuto(Scenes::ScenarioScene& scene) override { return Update(scene); }
    int UpdateSkip(Scenes::ScenarioScene& scene) override { return Update(scene); }
    void Draw(Scenes::ScenarioScene&) override {}
};

}  // namespace Scenario
