// The camera command: the play scene's camera over the picture layers pans to a point,
// zooms, or goes back to the whole picture, over a number of frames. Not while jumping nor
// inside a select-item block. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class CameraCommand : public ScriptCommand {
public:
    // "action" "move" brings ("x", "y") to the screen centre, "zoom" zooms to "scale",
    // "reset" goes back to zoom 1 at (0, 0), each over "speed" frames (required but for
    // "reset"). Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
