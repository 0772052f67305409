// The engine on the built sample game tree (its settings, databases and resources), with the
// game's screen classes registered as the game executable registers them.
#pragma once

#include <string>

#include "scenes/SceneFixture.h"
#include "scenes/game/QuenvaleScenarioScene.h"

namespace ScenesTest {

std::string Sjis(const char* utf8);

class SampleGameTest : public SceneFixture {
protected:
    // The built tree's settings; `firstScene` replaces their first scene when given.
    void StartGame(const char* firstScene);
    Scenes::QuenvaleScenarioScene* Play() {
        return dynamic_cast<Scenes::QuenvaleScenarioScene*>(Manager().GetCurrentScene());
    }
    // The text of the play scene's current window; empty without one.
    std::string ShownText();
};

}  // namespace ScenesTest
