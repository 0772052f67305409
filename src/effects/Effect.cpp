#include "effects/Effect.h"

#include "debug/DebugManager.h"
#include "effects/EffectManager.h"
#include "objects/ObjectManager.h"

namespace Effects {

Effect::~Effect() {
    // Layers are cleared without asking the effect manager; this keeps its running
    // transition from outliving the effect.
    if (EffectManager* manager = EffectManager::GetInstance()) manager->ForgetEffect(this);
}

void Effect::GiveUp(const std::string& missing) {
    if (m_givenUp) return;
    m_givenUp = true;
    Debug::DebugManager::Log("<effect> " + m_name + ": " + missing + "; the effect ends");
}

Effect* Effect::AddToScene(std::unique_ptr<Effect> effect) {
    if (!effect) return nullptr;
    Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent();
    const int layer = effect->GetLayer();
    if (objects && objects->AddObject(effect.get(), layer)) return effect.release();
    Debug::DebugManager::Log("<effect> not placed (no scene, or no layer " + std::to_string(layer) +
                             "): " + effect->m_name);
    effect->Finalize();
    return nullptr;
}

}  // namespace Effects
