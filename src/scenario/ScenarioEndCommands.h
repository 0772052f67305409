// The ends of a scenario: "scenarioend", which the reader queues after every script's last
// line, removes the effects and leaves the play scene for the scene it came from or a new
// title; "test" only stops where it is. Both return 0: the conductor idles.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class ScenarioEndCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class TestScriptCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene*, const Element*) override { return kWaitNone; }
};

}  // namespace Scenario
