// "wait" time="ms" key="true": the scenario waits for a time (3), for a click or key with
// the time as a timeout (2, key "true"), or not at all (1). Not while jumping, and not in
// a select-item block. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class WaitCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
