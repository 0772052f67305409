#include "scenario/EffectWaitState.h"

#include "effects/EffectManager.h"

namespace Scenario {

int EffectWaitState::Update(Scenes::ScenarioScene&) {
    const Effects::EffectManager* effects = Effects::EffectManager::GetInstance();
    return effects && effects->GetRunningTransition() ? kEffectWait : kPlaying;
}

}  // namespace Scenario
