// "monologue" and "/monologue": the inner voice's message window. "monologue" makes the
// window named "monologue" the current one and opens it; "/monologue" closes the current
// window, and "textbox" later switches back to the dialogue window. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class MonologueCommand : public ScriptCommand {
public:
    static constexpr const char* kWindowName = "monologue";

    // Opens the monologue window as the current one, with its backing part shown unless
    // "background" is "off", and makes this line the page's line. Returns 6 (the window
    // opens); 1 while jumping, or when the game has no monologue window: the current window
    // then stays and shows the text.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class MonologueEndCommand : public ScriptCommand {
public:
    // Closes the current window whatever its name. Returns 6; 1 while jumping or without a
    // current window.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
