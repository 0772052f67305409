// The sound commands: background music on channel 0 ("bgm"), sound effects on channel 1
// ("se") and the volume of a loaded sound ("volume"). Sounds are played by file name
// through the sound manager. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class BgmCommand : public ScriptCommand {
public:
    static constexpr int kMusicChannel = 0;

    // "name" loads and starts the music, which loops by its loop points; without a name,
    // "state" "pause" or "resume" acts on the music channel. Scenery. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class SeCommand : public ScriptCommand {
public:
    static constexpr int kEffectChannel = 1;

    // Plays "name" once, or looping with "loop" "on", at "volume" percent and faded in over
    // "fadeintime" ms when given (-1 is not given). Scenery, and silent while skipping;
    // without a play scene it plays anyway. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class VolumeCommand : public ScriptCommand {
public:
    // Sets the loaded sound "name" to "value" percent (0 to 100); any other value is refused
    // with a debug line and changes nothing. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
