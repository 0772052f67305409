// State 1: the executor runs the queued elements up to the first that asks for a wait, and
// the next block, read ahead meanwhile, is swapped in when the queue runs dry. The same in
// every mode.
#pragma once

#include "scenario/ScenarioState.h"

namespace Scenario {

class PlayingState : public BoxInputState {
public:
    void Enter(Scenes::ScenarioScene&) override {}
    void Exit(Scenes::ScenarioScene&) override {}
    // The wait code of the element that stopped the run; 0 (idle) once the script is used
    // up without an end of its own, such as a script that could not be opened.
    int Update(Scenes::ScenarioScene& scene) override;
    int UpdateAuto(Scenes::ScenarioScene& scene) override { return Update(scene); }
    int UpdateSkip(Scenes::ScenarioScene& scene) override { return Update(scene); }
};

}  // namespace Scenario
