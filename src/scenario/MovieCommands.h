// The commands after which the scenario waits for the play scene to be current again: a
// full-screen movie ("movie") and the stop before a point where the player may save
// ("asksave"). Both fade every sound out over 100 ms. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class MovieCommand : public ScriptCommand {
public:
    static constexpr int kSoundFadeMs = 100;

    // Plays "file" in the movie scene, which returns to `scene` at its end. Skipped while
    // jumping; without a play scene it plays all the same. Returns 8.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class AskSaveCommand : public ScriptCommand {
public:
    // A jump stops here as at a choice; a game saved from here resumes on the next line.
    // Returns 8.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
