// The clear command: takes things off the stage. Pictures, characters, event pictures and
// accessories of a layer fade out (at once while skipping or jumping), animations stop,
// music and sound effects stop or fade, effects end, the message window hides, the message
// history empties, or the whole stage is cleared. Scenery: acts while jumping only inside a
// select-item block. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "scenario/ScriptCommand.h"

namespace Objects {
class ObjectManager;
}

namespace Scenario {

class ClearCommand : public ScriptCommand {
public:
    // "target" (required) names what goes; "argument" a layer name or "all", a sound or an
    // effect; "fadetime" the fade in milliseconds. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

    // Frames of a fade: the fade time divided by the settings' frame rate; 0 without one.
    static int StepsFromFadeTime(int fadeTime);
    // "all" gives every layer in order, a layer name its index; anything else none, logged.
    static std::vector<int> CollectLayers(const std::string& argument);

    static void ClearObjects(const std::string& argument, int steps, int mode);
    static void ClearAccessories(const std::string& argument, int steps, int mode);
    static void ClearAnimations(const std::string& argument);
    static void StopBgm(int mode, int fadeTime);
    static void StopSe(int mode, int fadeTime, const std::string& argument);
    // Every effect of the current scene without an argument, else the effect of that name.
    static void RemoveEffect(const std::string& argument);
    // The voice stops and every layer but the frontmost is emptied at once; music and sound
    // effects go on.
    static void ClearAll();
};

}  // namespace Scenario
