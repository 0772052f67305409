// The start-up scene that goes straight into play: on its first frame it puts the game's play
// scene in its place, running the settings' first script. The settings name it as the first
// scene to try a script without the title and name entry.
#pragma once

#include "scenes/Scene.h"

namespace Scenes {

class TestScene : public Scene {
public:
    static constexpr const char* kClassName = "TestScene";

    // Its own objects, then, once, the play scene in its place.
    void Update() override;

private:
    bool m_started = false;  // a play scene that could not be made is not asked for again
};

}  // namespace Scenes
