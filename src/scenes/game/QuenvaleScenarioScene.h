// The game's play scene: the engine's play scene with the game's message windows, which show
// the heroine's affection and flash. New games and loaded saves play in it.
#pragma once

#include "scenes/ScenarioScene.h"

namespace Scenes {

class QuenvaleScenarioScene : public ScenarioScene {
public:
    static constexpr const char* kClassName = "QuenvaleScenarioScene";
    // The heroine's given name, as her character files are named: the option
    // "heroinefacevisible" hides the characters whose names hold it.
    static constexpr const char* kHeroineName = "hero";

    // Tells the characters which of them is the heroine.
    QuenvaleScenarioScene();

    // Puts a new game play scene in `replaced`'s place, initialised at once, resets the play
    // variables to the game's initial ones and starts the settings' first script on it (a
    // missing script is logged and leaves it stopped). Null when no play scene can be made.
    static QuenvaleScenarioScene* StartNewPlay(Scene* replaced);

    // One game window per text-box definition but "history", tinted by the affection.
    void CreateTextBoxes() override;
};

}  // namespace Scenes
