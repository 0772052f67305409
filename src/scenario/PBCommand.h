// The page-break command "pb": the page is finished; it goes into the message history and
// the scenario waits for the player to turn it. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class PBCommand : public ScriptCommand {
public:
    // Records the current window's page, starts the auto mode's delay and, outside a
    // select-item block, has the window cleared when the scenario goes on. Returns 5 (text
    // wait), also without a play scene; 1 while jumping, which does not stop at pages.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
