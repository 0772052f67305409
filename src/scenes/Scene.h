// Base of every screen.
#pragma once

namespace Scenes {

class Scene {
public:
    virtual ~Scene() = default;

    virtual void Update() {}
    virtual void Draw() {}
    // Asks the player whether to quit; on yes the scene lets the main window close.
    virtual void ConfirmQuit(int unused) = 0;
};

}  // namespace Scenes
