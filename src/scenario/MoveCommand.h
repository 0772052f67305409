// The move command: the characters of a stand or face layer walk to the anchor of another
// layer and then belong to it, or the backgrounds of a background layer glide to a point;
// either may fade out on the way. Main thread only.
#pragma once

#include <string>

#include "scenario/ScriptCommand.h"

namespace Scenario {

class MoveCommand : public ScriptCommand {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };

    // "source" and "destination" are required; "speed" (milliseconds, 1000 when absent),
    // "fcurve", "transparent" ("on": fade out on the way) and, for characters, "vertical".
    // Scenery: acts while jumping only inside a select-item block. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

    // Milliseconds to frames at the settings' frame rate, truncated.
    static int SpeedToFrames(const std::string& text);
    // "line" 0, "acc" 1, "dec" 2; anything else 0.
    static int CurveFromName(const std::string& text);
    // Exactly two integers separated by commas or spaces; (0, 0), logged, otherwise.
    static Point ParseDestination(const std::string& text);
    // Skipping, jumping and 0 frames place them at once. A destination that is no layer
    // leaves them in their layer.
    static void MoveCharacters(int source, int destination, int x, int mode, int frames,
                               bool transparent, int curve, int y);
    static void MoveBackgrounds(int source, Point to, int mode, int frames, bool transparent,
                                int curve);
};

}  // namespace Scenario
