// The replay scene: plays one sub-scenario again from the extras, in the engine's plain
// message windows laid out by the memory settings ("memory_dialogue" shows as "dialogue", so
// the replayed script needs no change), and goes back when the script ends.
#pragma once

#include "scenes/ScenarioScene.h"

namespace Scenes {

class MemoryScene : public ScenarioScene {
public:
    static constexpr const char* kClassName = "MemoryScene";
    static constexpr const char* kRoomScene = "SpecialSubScenarioScene";
    static constexpr const char* kMemoryPrefix = "memory_";

    // The play's own windows are not made; the memory windows take their names.
    void CreateTextBoxes() override;
    // As the play's, without the event-picture click window.
    void Resume() override;
    // A replay is never inside a choice once it ends, and gives back the voice override (all
    // voices heard, as the title and the extras want) that it found.
    void Finalize() override;
    // To the scene it was opened with, else to a new sub-scenario room; stays without one.
    void Leave() override;

private:
    int m_voiceOverrideFound = -1;  // -1 until the first resume
};

}  // namespace Scenes
