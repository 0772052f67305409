// The choice commands. A choice is written "select", one "case" per choice and "/select";
// "/select" hands over to the choice state, which shows the list. The scenery that the
// choice is shown on is set up between "selectitem" and "/selectitem": in normal play that
// block is skipped, because the scene is on screen already, while a jump runs only it and
// ends at its close. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenes {
class ScenarioScene;
}

namespace Scenario {

// Ends a running jump; then, with the "selectstop" option on or after a jump, the normal mode
// and the auto and skip buttons released. True when it stopped the mode.
bool EndJumpAndStopModes(Scenes::ScenarioScene& play);

// Forgets old choices; ends a jump; with the "selectstop" option (or after a jump) stops
// auto and skip.
class SelectCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

// value, block (both required), name, point, argument, enabled ("false" disables).
class CaseCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

// 4 (the choice state) when choices were collected, else 1.
class SelectEndCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class SelectItemCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

// Ends a jump, spends the jump button and unlocks the current window.
class SelectItemEndCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
