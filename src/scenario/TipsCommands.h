// "tips" and "/tips": a glossary word in the text. Between them the letters take the
// glossary colour of the settings and become the word's link, which opens the word in the
// tips box once the reveal reaches it. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class TipsCommand : public ScriptCommand {
public:
    // Unlocks the glossary word "name" (required) and opens its link on the current window.
    // Nothing while jumping. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class TipsEndCommand : public ScriptCommand {
public:
    // Closes the current window's link. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
