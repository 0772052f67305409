// "color" and "/color": the colour of the letters that follow, as a stack on the current
// message window. It is not reset at a page break: an open colour runs on into later pages.
// Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class ColorCommand : public ScriptCommand {
public:
    // Pushes "value" read as RRGGBB ("%06x"; 0, black, when it is not hexadecimal). Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class ColorEndCommand : public ScriptCommand {
public:
    // Pops the last pushed colour; the window's own colour stays. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
