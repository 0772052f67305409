/*
 * Holds the behaviour all effects share: leaving the effect manager on destruction, logging
 * missing resources, finding the layers an effect works on, placing a new effect in the current
 * scene, and the StageAtRest guard used during saves. AddToScene hands ownership to the object
 * manager only when placement succeeds. StageAtRest records every object's position before it asks
 * the effects to rest, and puts those positions back when it goes.
 */
#include "effects/Effect.h"

#include "debug/DebugManager.h"
#include "effects/EffectManager.h"
#include "objects/ObjectManager.h"
#include "scenes/Scene.h"

namespace Effects {

Effect::~Effect() {
    // Layers are cleared without asking the effect manager; this keeps its running
    // transition from outliving the effect.
    if (EffectManager* manager = EffectManager::GetInstance()) manager->ForgetEffect(this);
}

void Effect::GiveUp(const std::string& missing) {
    // Only the first call logs and sets the mark that HasGivenUp reads; later calls return at
    // once.
    if (m_givenUp) return;
    m_givenUp = true;
    Debug::DebugManager::Log("<effect> " + m_name + ": " + missing + "; the effect ends");
}

void Effect::GoOnWithout(const std::string& missing) const {
    Debug::DebugManager::Log("<effect> " + m_name + ": " + missing +
                             "; the effect goes on without it");
}

void Effect::TellMissingPictures(const std::vector<std::string>& missing, bool anyLoaded) {
    if (missing.empty()) return;
    // With nothing loaded, the effect gives up and names only the first missing picture; otherwise
    // each missing picture gets its own line and the effect goes on.
    if (!anyLoaded) {
        GiveUp("no picture " + missing.front());
        return;
    }
    for (const std::string& picture : missing) GoOnWithout("no picture " + picture);
}

Objects::ObjectManager* Effect::SceneLayers() const {
    // The owner's layers come first; only an effect without an owner falls back to the current
    // scene.
    return m_owner ? &m_owner->m_objectManager : Objects::ObjectManager::GetCurrent();
}

Effect* Effect::AddToScene(std::unique_ptr<Effect> effect) {
    if (!effect) return nullptr;
    // Placement uses the current scene even when m_owner is set.
    Objects::ObjectManager* objects = Objects::ObjectManager::GetCurrent();
    const int layer = effect->GetLayer();
    // Ownership is released only after AddObject succeeds. On failure the effect is finalised
    // here, the unique_ptr deletes it on return, and the caller gets null.
    if (objects && objects->AddObject(effect.get(), layer)) return effect.release();
    Debug::DebugManager::Log("<effect> not placed (no scene, or no layer " + std::to_string(layer) +
                             "): " + effect->m_name);
    effect->Finalize();
    return nullptr;
}

StageAtRest::StageAtRest(Objects::ObjectManager& objects) {
    std::vector<Effect*> effects;
    for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
        const Objects::ObjectManager::Layer* list = objects.GetLayer(layer);
        if (!list) continue;
        for (const auto& object : *list) {
            // Every object's position is recorded before any effect rests, so the destructor puts
            // back the places the picture showed, not the resting ones.
            m_places.push_back({object.get(), object->m_x, object->m_y});
            if (auto* effect = dynamic_cast<Effect*>(object.get())) effects.push_back(effect);
        }
    }
    // Resting runs only after the walk over all layers has finished.
    for (Effect* effect : effects) effect->PutAtRest();
}

StageAtRest::~StageAtRest() {
    // Restores x and y for each object recorded in the constructor.
    for (const Place& place : m_places) {
        place.object->m_x = place.x;
        place.object->m_y = place.y;
    }
}

}  // namespace Effects
