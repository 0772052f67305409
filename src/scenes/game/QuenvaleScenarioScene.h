// The game's play scene: the engine's play scene with the game's message windows, which show
// the heroine's affection and flash. New games and loaded saves play in it.
#pragma once

#include "scenes/ScenarioScene.h"

namespace Scenes {

class QuenvaleScenarioScene : public ScenarioScene {
public:
    static constexpr const char* kClassName = "QuenvaleScenarioScene";

    // One game window per text-box definition but "history".
    void CreateTextBoxes() override;
};

}  // namespace Scenes
