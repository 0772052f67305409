/*
 * Sways one target object on two sine curves. The target is held by serial and looked up in the
 * scene on each update. FindTarget chooses the target and its base position. Update writes the new
 * position and advances the frame. PutAtRest and Finalize return the target to its base.
 */
#include "effects/FloatingEffect.h"

#include <cmath>

#include "effects/EffectManager.h"
#include "effects/ShakeTarget.h"
#include "objects/ObjectManager.h"

namespace Effects {
namespace {

const EffectRegistration<FloatingEffect> kRegistration("\x95\x82\x97\x56");  // 浮遊

}  // namespace

void FloatingEffect::FindTarget() {
    const int layer = Objects::ObjectManager::LayerIndexFromName(m_position);
    const Setting::SettingPoint base = Objects::ObjectManager::GetLayerPosition(layer);
    const Objects::ObjectManager* objects = SceneLayers();
    const Objects::Object* target = FindShakeTarget(objects, layer, m_position, {.last = true});
    m_target = target ? target->GetSerial() : 0;
    const bool inLayer = FindInLayer(objects, layer, m_target) != nullptr;
    // The layer's position is used as the base only when the target is in that layer; a target
    // found elsewhere sways about 0,0.
    m_baseX = inLayer ? base.x : 0;
    m_baseY = inLayer ? base.y : 0;
    m_frame = 0;
    m_amplitudeX = 15.0f;
    m_amplitudeY = 7.0f;
}

void FloatingEffect::Initialize() { FindTarget(); }

void FloatingEffect::Update() {
    // While no target has been found, the layer is searched again on every update.
    if (!m_target) FindTarget();
    Objects::Object* target = FindInScene(SceneLayers(), m_target);
    if (!target) return;
    const auto t = static_cast<float>(m_frame);
    // The x curve repeats about every 251 updates (2π·40) and the y curve about every 107 (2π·17).
    // They reach up to 15 and 7 pixels from the base, truncated toward zero.
    target->m_x = std::trunc(std::sin(t / 40.0f) * m_amplitudeX + static_cast<float>(m_baseX));
    target->m_y = std::trunc(std::sin(t / 17.0f) * m_amplitudeY + static_cast<float>(m_baseY));
    ++m_frame;
}

void FloatingEffect::PutAtRest() {
    if (Objects::Object* target = FindInScene(SceneLayers(), m_target)) {
        target->m_x = static_cast<float>(m_baseX);
        target->m_y = static_cast<float>(m_baseY);
    }
}

void FloatingEffect::Finalize() {
    PutAtRest();
    m_target = 0;
}

}  // namespace Effects
