// The commands on the integer variables that conditions and choices read: "value" sets,
// adds or subtracts, "random" stores a random number below a bound, and "save" writes the
// system variables to the save database at once. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

// "value" name="..." value="5" | "+5" | "-5": needs no play scene.
class ValueCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

// "random" value="variable" upper="n": 0 to n - 1 from the C library's generator.
class RandomCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

// "save": the system variables into the save database.
class SaveCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
