#include "scenario/TimeWaitState.h"

#include <algorithm>

#include "platform/clock.h"
#include "scenario/ScenarioConductor.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {

int TimeWaitState::Update(Scenes::ScenarioScene& scene) {
    ScenarioConductor& conductor = scene.m_conductor;
    // A wait time below 0 is no wait: compared unsigned it would last about 49 days.
    const auto waitTime = static_cast<std::uint32_t>(std::max(conductor.m_waitTime, 0));
    if (Platform::GetMilliseconds() - conductor.m_waitStart <= waitTime) return kTimeWait;
    return UpdateSkip(scene);
}

int TimeWaitState::UpdateSkip(Scenes::ScenarioScene& scene) {
    scene.m_conductor.m_waitStart = 0;
    scene.m_conductor.m_waitTime = 0;
    return kPlaying;
}

}  // namespace Scenario
