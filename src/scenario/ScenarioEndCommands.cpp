#include "scenario/ScenarioEndCommands.h"

#include "effects/EffectManager.h"
#include "scenario/CommandManager.h"
#include "scenes/ScenarioScene.h"
#include "scenes/SceneManager.h"

namespace Scenario {
namespace {

const CommandRegistration<ScenarioEndCommand> kEndRegistration("scenarioend");
const CommandRegistration<TestScriptCommand> kTestRegistration("test");

}  // namespace

int ScenarioEndCommand::Execute(Scenes::Scene* scene, const Element*) {
    if (Effects::EffectManager* effects = Effects::EffectManager::GetInstance())
        effects->RemoveAll();
    // A play scene knows where its end leads (a replay goes back to its room).
    if (auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene))
        play->Leave();
    else if (Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance())
        scenes->ReturnOrGoToTitle(scene);
    return kWaitNone;
}

}  // namespace Scenario
