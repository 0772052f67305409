// The effect command: starts any registered screen effect by its script name on the play
// scene. A scene transition becomes the effect manager's running transition, locks the
// current message window and holds the scenario in the effect wait. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class EffectCommand : public ScriptCommand {
public:
    // "name", with "position" and "argument" as the effect reads them. Scenery; while
    // skipping, effects on the skipped list are not started; a transition while another
    // runs is ignored. Returns 7 for a transition, else 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
