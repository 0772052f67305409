// The game's play scene: the engine's play scene with the game's message windows, which show
// the heroine's affection and flash. New games and loaded saves play in it.
#pragma once

#include <string>

#include "scenes/ScenarioScene.h"

namespace Scenes {

class QuenvaleScenarioScene : public ScenarioScene {
public:
    static constexpr const char* kClassName = "QuenvaleScenarioScene";

    // The play scene's start, then the first script when one is set.
    void Initialize() override;
    // One game window per text-box definition but "history".
    void CreateTextBoxes() override;

    // The script a new play starts with once the scene is initialised; empty for none (a
    // loaded game resumes from its play data instead).
    std::string m_firstScript;
};

}  // namespace Scenes
