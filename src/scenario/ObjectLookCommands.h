// The commands that change the look of an object already on the stage, found by its name on
// the current scene: part animations of characters and accessories ("animation"), a
// character's expression ("facechange") and cheeks ("cheekchange"), and the corner colours
// and opacity of any object ("objectcolor"). Each is scenery: it acts while jumping only
// inside a select-item block. Main thread only.
#pragma once

#include <string>

#include "scenario/ScriptCommand.h"

namespace Objects {
class Animation;
class Character;
}  // namespace Objects

namespace Scenario {

class AnimationCommand : public ScriptCommand {
public:
    // "object" and "type" (the animation's name) are required; "loop" "on" loops, "state"
    // "off" stops. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

    // The animation of that name in the character's back list, else its front list. The
    // first animation of that list is its resting pose: hidden while another plays, shown
    // again at frame 0 when one stops.
    static Objects::Animation* FindCharacterAnimation(Objects::Character& character,
                                                      const std::string& name, bool play);
};

class FaceChangeCommand : public ScriptCommand {
public:
    // The character "object" takes the expression "type" ("表情１" to "表情９９"). Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class CheekChangeCommand : public ScriptCommand {
public:
    // The character "object" selects the cheek set "type", shown with "visible" "on" and
    // hidden otherwise. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class ObjectColorCommand : public ScriptCommand {
public:
    // "color" as the set command reads it, then "alpha" (also alone). Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
