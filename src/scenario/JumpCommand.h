// "jump" file="script" block="label": the scenario goes on at the line after the label
// (or at the first line without a block), in this script or another. A target that is not
// there stops the scenario where it stands, with one log line, rather than ending the play:
// the window stays usable and the game can still be saved. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class JumpCommand : public ScriptCommand {
public:
    // 1 after the restart; 0 (the conductor idles) when the target is missing.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
