#include "scenario/PlayingState.h"

#include "objects/TextBox.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {

int PlayingState::Update(Scenes::ScenarioScene& scene) {
    ScenarioConductor& conductor = scene.m_conductor;
    if (conductor.m_clearPending == 1) {
        if (Objects::TextBox* box = scene.GetCurrentTextBox()) {
            box->Clear();
            conductor.m_clearPending = 0;
        }
    }
    const int result = conductor.m_executor.Run();
    if (!conductor.m_readAhead.GetRunQueue().IsEmpty()) return result;
    conductor.StartParseThread();
    // Nothing queued and nothing left to read: stepping on would only spin on an empty queue.
    if (result == kPlaying && conductor.m_readAhead.GetRunQueue().IsEmpty() &&
        !conductor.m_readAhead.IsReading())
        return ScenarioConductor::kNoState;
    return result;
}

}  // namespace Scenario
