/*
 * Initialize chooses the target once and remembers it by serial, together with its truncated
 * position. Each Update finds the target again through PresentTarget and marks the effect gone if
 * it is absent. Otherwise Update places the target at the saved position plus the current step's
 * offset. IsFinished puts the target back after the last step, and Finalize does so again if the
 * target still stands in the scene. Subclasses change the search, the length, the axis and the way
 * the target is restored.
 */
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
    // The cast truncates toward zero. Step 0 gives -10, step 1 gives 9, step 2 gives -9 and step
    // 29 gives 0.
    const double shrink = 10.0 - step * (1.0 / 3.0);
    return static_cast<int>(step % 2 == 0 ? -shrink : shrink);
}

int ShakeEffect::PositionLayer() const {
    return Objects::ObjectManager::LayerIndexFromName(m_position);
}

Objects::Object* ShakeEffect::FindTarget(const Objects::ObjectManager& objects) const {
    return FindShakeTarget(&objects, PositionLayer(), m_position);
}

void ShakeEffect::Initialize() {
    m_step = 0;
    m_gone = 0;
    const Objects::ObjectManager* objects = SceneLayers();
    Objects::Object* target = objects ? FindTarget(*objects) : nullptr;
    // Serial 0 stands for no target, and Update and IsFinished then treat the shake as done at
    // once.
    m_target = target ? target->GetSerial() : 0;
    if (!target) return;
    // A target that is not in the position's layer came from the name fallback, so PresentTarget
    // later searches the whole scene for it.
    m_foundByName = !FindInLayer(objects, PositionLayer(), m_target);
    m_savedX = Objects::TruncateToInt(target->m_x);
    m_savedY = Objects::TruncateToInt(target->m_y);
}

Objects::Object* ShakeEffect::PresentTarget() const {
    return m_foundByName ? FindInScene(SceneLayers(), m_target)
                         : FindInLayer(SceneLayers(), PositionLayer(), m_target);
}

void ShakeEffect::Move(Objects::Object& target, int offset) {
    target.m_x = static_cast<float>(m_savedX + offset);
    target.m_y = static_cast<float>(m_savedY);
}

void ShakeEffect::PutBack(Objects::Object& target) { PutBackToRest(target, m_savedX, m_savedY); }

void ShakeEffect::Update() {
    if (!m_target || m_gone) return;
    Objects::Object* target = PresentTarget();
    if (!target) {
        m_gone = 1;
        return;
    }
    // After Length steps, Update stops moving the target and leaves it at its last offset until
    // IsFinished puts it back.
    if (m_step >= Length()) return;
    const int offset = AlternatingOffset(m_step);
    m_offset = offset;
    Move(*target, offset);
    ++m_step;
}

bool ShakeEffect::IsFinished() {
    if (!m_target || m_gone) return true;
    if (m_step < Length()) return false;
    if (Objects::Object* target = PresentTarget()) PutBack(*target);
    return true;
}

void ShakeEffect::PutAtRest() {
    if (m_gone) return;
    if (Objects::Object* target = FindInScene(SceneLayers(), m_target)) PutBack(*target);
}

void ShakeEffect::Finalize() {
    PutAtRest();
    // Clearing the serial makes later IsFinished calls answer true without touching any object.
    m_target = 0;
}

Objects::Object* OnceShakeEffect::FindTarget(const Objects::ObjectManager& objects) const {
    return FindShakeTarget(&objects, PositionLayer(), m_position, {.eventImages = false});
}

void OnceShakeEffect::PutBack(Objects::Object& target) {
    // Unlike PutBackToRest, this returns a background to its saved place rather than to 0,0.
    target.m_x = static_cast<float>(m_savedX);
    target.m_y = static_cast<float>(m_savedY);
}

Objects::Object* OnceShakeVirticalEffect::PresentTarget() const {
    return FindInScene(SceneLayers(), m_target);
}

void OnceShakeVirticalEffect::Move(Objects::Object& target, int offset) {
    target.m_x = static_cast<float>(m_savedX);
    target.m_y = static_cast<float>(m_savedY + offset);
}

}  // namespace Effects
