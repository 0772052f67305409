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
    m_target =
        FindShakeTarget(Objects::ObjectManager::GetCurrent(), layer, m_position, {.last = true});
    const bool inLayer = IsInLayer(Objects::ObjectManager::GetCurrent(), layer, m_target);
    m_baseX = inLayer ? base.x : 0;
    m_baseY = inLayer ? base.y : 0;
    m_frame = 0;
    m_amplitudeX = 15.0f;
    m_amplitudeY = 7.0f;
}

void FloatingEffect::Initialize() { FindTarget(); }

void FloatingEffect::Update() {
    if (!m_target) FindTarget();
    if (!IsInScene(Objects::ObjectManager::GetCurrent(), m_target)) return;
    const auto t = static_cast<float>(m_frame);
    m_target->m_x = std::trunc(std::sin(t / 40.0f) * m_amplitudeX + static_cast<float>(m_baseX));
    m_target->m_y = std::trunc(std::sin(t / 17.0f) * m_amplitudeY + static_cast<float>(m_baseY));
    ++m_frame;
}

void FloatingEffect::Finalize() {
    if (IsInScene(Objects::ObjectManager::GetCurrent(), m_target)) {
        m_target->m_x = static_cast<float>(m_baseX);
        m_target->m_y = static_cast<float>(m_baseY);
    }
    m_target = nullptr;
}

}  // namespace Effects
