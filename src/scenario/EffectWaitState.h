// State 7: holds the scenario while the running transition is a scene transition that has
// not reached its hand-over state 1, in every mode: skipping does not cut a transition
// short. The effect manager forgets the running transition when it has done its part or is
// removed.
#pragma once

#include "scenario/ScenarioState.h"

namespace Scenario {

class EffectWaitState : public BoxInputState {
public:
    void Enter(Scenes::ScenarioScene&) override {}
    void Exit(Scenes::ScenarioScene&) override {}
    int Update(Scenes::ScenarioScene& scene) override;
    int UpdateAuto(Scenes::ScenarioScene& scene) override { return Update(scene); }
    int UpdateSkip(Scenes::ScenarioScene& scene) override { return Update(scene); }
};

}  // namespace Scenario
