/*
 * Implements "wait" by choosing the executor's result from the "time" and "key" attributes and
 * stamping the conductor with the wait length and its start.
 */
#include "scenario/WaitCommand.h"

#include "platform/clock.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

constexpr const char* kWait = "wait";
const CommandRegistration<WaitCommand> kRegistration(kWait);

}  // namespace

int WaitCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kWait);
    if (!play || !element) return kPlaying;
    const std::string time = element->GetAttribute("time");
    const std::string key = element->GetAttribute("key");
    // Time alone gives kTimeWait, and neither attribute gives kPlaying. A key of "true" gives
    // kKeyWait even without a time, and any other key value gives kTimeWait.
    int result = time.empty() ? kPlaying : kTimeWait;
    if (!key.empty()) result = key == "true" ? kKeyWait : kTimeWait;
    ScenarioConductor& conductor = play->m_conductor;
    // The length and the start are written even when the result is kPlaying. The start is taken
    // now, so the wait is measured from this command.
    conductor.m_waitTime = ScanInt(time);
    conductor.m_waitStart = Platform::GetMilliseconds();
    return result;
}

}  // namespace Scenario
