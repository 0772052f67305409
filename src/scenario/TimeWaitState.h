// State 3, the "wait" with a time: goes on once more than the wait time has passed since the
// wait start, in normal and auto mode alike; skipping goes on at once.
#pragma once

#include "scenario/ScenarioState.h"

namespace Scenario {

class TimeWaitState : public BoxInputState {
public:
    void Enter(Scenes::ScenarioScene&) override {}
    void Exit(Scenes::ScenarioScene&) override {}
    int Update(Scenes::ScenarioScene& scene) override;
    int UpdateAuto(Scenes::ScenarioScene& scene) override { return Update(scene); }
    int UpdateSkip(Scenes::ScenarioScene& scene) override;
};

}  // namespace Scenario
