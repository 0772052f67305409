// State 2, the "wait" with key "true": waits for a click, a wheel turn or Enter, or for the
// wait's time-out. The first click completes a page still appearing, the second goes on.
// Auto mode goes on after the page's voice and a delay per letter; skipping goes on at once.
#pragma once

#include "scenario/ScenarioState.h"

namespace Scenario {

class KeyWaitState : public AdvanceWaitState {
public:
    int Update(Scenes::ScenarioScene& scene) override;
    int UpdateAuto(Scenes::ScenarioScene& scene) override;
    int UpdateSkip(Scenes::ScenarioScene& scene) override;
};

}  // namespace Scenario
