// The play scene: the scene in which the player reads the scenario. It holds the conductor
// that runs the script (with the delayed commands), the message windows by name, and a
// movable camera for the picture layers; its layers hold what a save keeps. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "drawing/MovableCamera.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/Scene.h"

namespace Objects {
class TextBox;
}

namespace Scenes {

class ScenarioScene : public Scene {
public:
    static constexpr const char* kDefaultTextBoxName = "dialogue";

    ScenarioScene();
    ~ScenarioScene() override;

    // Stops the script reader before anything it might still touch goes, then the message
    // windows and the base.
    void Finalize() override;

    // The window registered under the current window name, or null.
    Objects::TextBox* GetCurrentTextBox() const;
    // Its object name, or empty without one.
    std::string GetCurrentTextBoxName() const;

    // Before a save is loaded: no wait state, empty message windows, normal play.
    void ResetPlayState();
    // After a save is loaded: the camera back to its default view, then the saved script
    // from the saved line (one line earlier when that line follows a "<voice" line, so the
    // voice of the resumed page plays again). The conductor stays stopped when the script
    // cannot be opened.
    void ResumeFromPlayData();

    // The line to resume `scriptName` at for the saved `line`.
    static int GetResumeLine(const std::string& scriptName, int line);

    std::map<std::string, std::unique_ptr<Objects::TextBox>> m_textBoxes;
    std::string m_currentTextBoxName = kDefaultTextBoxName;
    Scenario::ScenarioConductor m_conductor;
    Drawing::MovableCamera m_movableCamera;
};

}  // namespace Scenes
