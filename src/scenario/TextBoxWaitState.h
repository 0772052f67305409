// State 6: waits while the current message window opens or closes; skipping goes on at once.
#pragma once

#include "scenario/ScenarioState.h"

namespace Scenario {

class TextBoxWaitState : public BoxInputState {
public:
    void Enter(Scenes::ScenarioScene&) override {}
    void Exit(Scenes::ScenarioScene&) override {}
    int Update(Scenes::ScenarioScene& scene) override;
    int UpdateAuto(Scenes::ScenarioScene& scene) override { return Update(scene); }
    int UpdateSkip(Scenes::ScenarioScene&) override { return kPlaying; }
};

}  // namespace Scenario
