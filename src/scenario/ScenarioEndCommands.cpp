#include "scenario/ScenarioEndCommands.h"

#include "effects/EffectManager.h"
#include "scenario/CommandManager.h"
#include "scenes/SceneManager.h"

namespace Scenario {
namespace {

const CommandRegistration<ScenarioEndCommand> kEndRegistration("scenarioend");
const CommandRegistration<TestScriptCommand> kTestRegistration("test");

}  // namespace

int ScenarioEndCommand::Execute(Scenes::Scene* scene, const Element*) {
    if (Effects::EffectManager* effects = Effects::EffectManager::GetInstance())
        effects->RemoveAll();
    if (Scenes::SceneManager* scenes = Scenes::SceneManager::GetInstance())
        scenes->ReturnOrGoToTitle(scene);
    return kWaitNone;
}

}  // namespace Scenario
