#include "effects/ShakeEffect.h"

#include "effects/EffectManager.h"
#include "effects/ShakeTarget.h"
#include "objects/ObjectManager.h"

namespace Effects {
namespace {

const EffectRegistration<ShakeEffect> kShake(
    "\x83\x4c\x83\x83\x83\x89\x90\x55\x93\xae");  // キャラ振動
const EffectRegistration<OnceShakeEffect> kOnce(
    "\x83\x4c\x83\x83\x83\x89\x88\xea\x89\xf1\x90\x55\x93\xae");  // キャラ一回振動
const EffectRegistration<OnceShakeVirticalEffect> kOnceVertical(
    "\x83\x4c\x83\x83\x83\x89\x31\x89\xf1\x90\x55\x93\xae\x8f\x63");  // キャラ1回振動縦

}  // namespace

int ShakeEffect::AlternatingOffset(int step) {
    const double shrink = 10.0 - step * (1.0 / 3.0);
    return static_cast<int>(step % 2 == 0 ? -shrink : shrink);
}

Objects::ObjectManager* ShakeEffect::Scene() { return Objects::ObjectManager::GetCurrent(); }

int ShakeEffect::PositionLayer() const {
    return Objects::ObjectManager::LayerIndexFromName(m_position);
}

Objects::Object* ShakeEffect::FindTarget(const Objects::ObjectManager& objects) const {
    return FindShakeTarget(&objects, PositionLayer(), m_position);
}

void ShakeEffect::Initialize() {
    m_step = 0;
    m_gone = 0;
    const Objects::ObjectManager* objects = Scene();
    m_target = objects ? FindTarget(*objects) : nullptr;
    if (!m_target) return;
    m_foundByName = !IsInLayer(objects, PositionLayer(), m_target);
    m_savedX = Objects::TruncateToInt(m_target->m_x);
    m_savedY = Objects::TruncateToInt(m_target->m_y);
}

bool ShakeEffect::IsPresent() const {
    return m_foundByName ? IsInScene(Scene(), m_target)
                         : IsInLayer(Scene(), PositionLayer(), m_target);
}

void ShakeEffect::Move(int offset) {
    m_target->m_x = static_cast<float>(m_savedX + offset);
    m_target->m_y = static_cast<float>(m_savedY);
}

void ShakeEffect::PutBack() { PutBackToRest(*m_target, m_savedX, m_savedY); }

void ShakeEffect::Update() {
    if (!m_target || m_gone) return;
    if (!IsPresent()) {
        m_gone = 1;
        return;
    }
    if (m_step >= Length()) return;
    const int offset = AlternatingOffset(m_step);
    m_offset = offset;
    Move(offset);
    ++m_step;
}

bool ShakeEffect::IsFinished() {
    if (!m_target || m_gone) return true;
    if (m_step < Length()) return false;
    if (IsPresent()) PutBack();
    return true;
}

void ShakeEffect::Finalize() {
    if (m_target && !m_gone && IsInScene(Scene(), m_target)) PutBack();
    m_target = nullptr;
}

Objects::Object* OnceShakeEffect::FindTarget(const Objects::ObjectManager& objects) const {
    return FindShakeTarget(&objects, PositionLayer(), m_position, {.eventImages = false});
}

void OnceShakeEffect::PutBack() {
    m_target->m_x = static_cast<float>(m_savedX);
    m_target->m_y = static_cast<float>(m_savedY);
}

bool OnceShakeVirticalEffect::IsPresent() const { return IsInScene(Scene(), m_target); }

void OnceShakeVirticalEffect::Move(int offset) {
    m_target->m_x = static_cast<float>(m_savedX);
    m_target->m_y = static_cast<float>(m_savedY + offset);
}

}  // namespace Effects
