// "place" shows a caption naming the place the story moves to; "checktavi" unlocks the bonus
// scene when the player has entered the name of one of the game's characters. Main thread
// only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

// "name": the caption; a caption still showing is replaced at the end of the frame. Nothing
// while skipping or jumping. Returns 1.
class PlaceCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

// Once, when the player's given and family names are the character's. Returns 1.
class CheckTaviCommand : public ScriptCommand {
public:
    // The character's names, UTF-8 (the play data holds them in CP932).
    static constexpr const char* kGivenName = "ミナ";
    static constexpr const char* kFamilyName = "灯野";
    static constexpr const char* kBonusVariable = "シーン回想0002";

    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
