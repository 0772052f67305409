#include "scenario/EffectWaitState.h"

#include "effects/EffectManager.h"
#include "effects/ExchangeEffect.h"

namespace Scenario {

int EffectWaitState::Update(Scenes::ScenarioScene&) {
    Effects::EffectManager* effects = Effects::EffectManager::GetInstance();
    Effects::Effect* running = effects ? effects->GetRunningTransition() : nullptr;
    if (!running) return kPlaying;
    // Only a scene transition has a cover to wait for; any other effect on the transition
    // list would hold the scenario for ever.
    const auto* transition = dynamic_cast<const Effects::ExchangeEffect*>(running);
    if (transition && transition->m_handOverState != Effects::ExchangeEffect::kReached)
        return kEffectWait;
    // Nothing is waited on any more: an effect that never clears it (the frozen frame, a
    // plain effect) would otherwise turn every later transition away.
    effects->SetRunningTransition(nullptr);
    return kPlaying;
}

}  // namespace Scenario
