// "textbox" and "textboxtype": which message window shows the text and whether it is open.
// Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class TextBoxCommand : public ScriptCommand {
public:
    // Shows the current window (from the monologue window, the dialogue window), or with
    // visible "off" closes it and locks it against the player. Returns 6 when the window
    // starts opening or closing, else 1. Scenery: acts while jumping only inside a
    // select-item block.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class TextBoxTypeCommand : public ScriptCommand {
public:
    // Makes the window named by "type" the current one and opens it from this line. Returns
    // 6; 1, with a debug line, for a missing or unknown type, which keeps the current window.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
