// The voice command: the voice of the page that follows, tied to the current message window
// (which tells the auto mode when it ended) and, through "object", to the lip-sync of the
// characters on the named layers. Main thread only.
#pragma once

#include <string>

#include "scenario/ScriptCommand.h"

namespace Objects {
class TextBox;
}
namespace Scenes {
class ScenarioScene;
}

namespace Scenario {

class VoiceCommand : public ScriptCommand {
public:
    static constexpr int kVoiceChannel = 2;

    // Plays "name" (required); with "object" (layer names separated by spaces or commas)
    // the characters of those layers move their lips to it. Scenery: acts while jumping
    // only inside a select-item block. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

    // While skipping nothing plays: the window keeps the name and counts the voice as
    // ended. A voice that does not load leaves the page unvoiced.
    static void PlayVoice(Scenes::ScenarioScene& scene, const std::string& name);
    // The same, with the layers' characters bound to the voice and the voice handed to the
    // delayed "set" commands, so that a character set later takes it up. A voice that does
    // not load leaves the page voiced with its voice already ended.
    static void PlayVoiceForObjects(Scenes::ScenarioScene& scene, const std::string& name,
                                    const std::string& layers);

private:
    // Loads the voice on the voice channel to be released at its end: only such a sound
    // sends the end notice that the window and the auto mode wait for.
    static bool LoadVoice(const std::string& name);
    // Starts the loaded voice once, with the window (when there is one) as its listener.
    static void StartVoice(const std::string& name, Objects::TextBox* box);
};

}  // namespace Scenario
