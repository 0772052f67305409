// "font" and "/font": the face and size of the letters that follow on the current message
// window, and back to the window's own. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class FontCommand : public ScriptCommand {
public:
    // The window's font key becomes "name" with "size" ("%d"; 0 when not a number). Both are
    // required. Nothing while jumping. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class FontEndCommand : public ScriptCommand {
public:
    // The window's font key goes back to the face and size of its definition, the one the
    // window was made from; nothing for a window without one. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
