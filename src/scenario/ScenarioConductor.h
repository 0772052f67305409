// Runs one scenario on the play scene, which holds it by value and drives it once per frame.
// The play mode and the id of the current wait state are read by the message windows, the
// accessories and the place caption; the message window writes the voice-end time that the
// auto mode waits for.
#pragma once

#include <cstdint>
#include <string>

#include "scenario/ScenarioExecutor.h"
#include "scenario/ScenarioReadAhead.h"

namespace Scenes {
class ScenarioScene;
}

namespace Scenario {

class ScenarioConductor {
public:
    enum Mode : std::int32_t {
        kNormal = 0,
        kAuto = 1,
        kSkipRead = 2,
        kSkipAll = 3,
        kJump = 4,
        kJumpIndicatorOnly = 5,
    };
    enum StateId : std::int32_t {
        kNoState = 0,
        kPlaying = 1,
        kKeyWait = 2,
        kTimeWait = 3,
        kSelect = 4,
        kTextWait = 5,
        kTextBoxWait = 6,
        kEffectWait = 7,
        kSceneWait = 8,
    };

    virtual ~ScenarioConductor() = default;

    // Skipping or jumping: waits end at once and nothing is shown slowly.
    bool IsSkipping() const { return m_mode >= kSkipRead && m_mode <= kJump; }

    std::int32_t m_mode = kNormal;
    std::int32_t m_stateId = kNoState;
    std::uint32_t m_waitStart = 0;
    std::int32_t m_waitTime = 0;
    std::string m_scenarioName;
    std::int32_t m_clearPending = 0;
    std::int32_t m_inSelectItem = 0;
    std::int32_t m_ifResult = 0;
    Scenes::ScenarioScene* m_scene = nullptr;
    // When the voice bound to the current page ended (milliseconds clock); the auto mode
    // counts its delay from here.
    std::uint32_t m_voiceEndTime = 0;
    // The script being read, with its read-ahead worker; joined before the conductor goes.
    ScenarioReadAhead m_readAhead;
    // The delayed commands, saved and restored with every play.
    ScenarioExecutor m_executor;
};

}  // namespace Scenario
