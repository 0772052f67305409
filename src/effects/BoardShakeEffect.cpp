/*
 * Moves one object of the owner scene along a fixed table of offsets and puts it back afterwards.
 * Initialize finds the target, keeps its serial and truncated rest position, and picks the table.
 * Each Update looks the target up again by serial and sets it to rest plus the next entry.
 * IsFinished puts it back once the table is used up. The subclasses supply the tables and the way
 * back to rest; Finalize restores the target unless Update has already marked it gone.
 */
#include "effects/BoardShakeEffect.h"

#include <cmath>

#include "effects/EffectManager.h"
#include "effects/ShakeTarget.h"
#include "objects/ObjectManager.h"
#include "scenes/Scene.h"

namespace Effects {
namespace {

const EffectRegistration<HorizontalShakeEffect> kHorizontal(
    "\x8c\xc2\x95\xca\x89\xa1\x97\x68\x82\xea");  // 個別横揺れ
const EffectRegistration<VirticalShakeEffect> kVertical(
    "\x8c\xc2\x95\xca\x8f\x63\x97\x68\x82\xea");  // 個別縦揺れ

using Offsets = std::vector<std::pair<float, float>>;

// Puts each entry on the x axis with y 0 when horizontal, else on the y axis with x 0:
// Along(false, {2, 8}) gives (0, 2) and (0, 8).
Offsets Along(bool horizontal, std::initializer_list<float> entries) {
    Offsets offsets;
    for (float entry : entries)
        offsets.emplace_back(horizontal ? entry : 0.0f, horizontal ? 0.0f : entry);
    return offsets;
}

}  // namespace

Objects::ObjectManager* BoardShakeEffect::Layers() const {
    return m_owner ? &m_owner->m_objectManager : nullptr;
}

void BoardShakeEffect::Initialize() {
    Objects::ObjectManager* objects = Layers();
    if (!objects) return;
    // Only the exact argument "fast" picks the short table; any other text, the empty one
    // included, picks the slow one.
    m_speed = m_argument == "fast" ? 1 : 0;
    m_offsets = Table(m_speed == 1);
    m_entry = 0;
    m_gone = 0;
    Objects::Object* target = FindShakeTarget(
        objects, Objects::ObjectManager::LayerIndexFromName(m_position), m_position);
    // The serial is kept rather than the pointer, so each later step can ask PresentTarget whether
    // the object still stands; a serial of 0 makes Update do nothing and IsFinished return true.
    m_target = target ? target->GetSerial() : 0;
    if (!target) return;
    m_savedX = Objects::TruncateToInt(target->m_x);
    m_savedY = Objects::TruncateToInt(target->m_y);
}

Objects::Object* BoardShakeEffect::PresentTarget() const { return FindInScene(Layers(), m_target); }

void BoardShakeEffect::Update() {
    if (!m_target || m_gone) return;
    Objects::Object* target = PresentTarget();
    if (!target || m_entry >= m_offsets.size()) {
        m_gone = 1;
        return;
    }
    // Each position is the saved rest plus the entry, truncated: a rest x of 100 with the slow
    // horizontal table goes 85, 80, 80, 85, 100, 115, and so on.
    const auto [x, y] = m_offsets[m_entry++];
    target->m_x = std::trunc(static_cast<float>(m_savedX) + x);
    target->m_y = std::trunc(static_cast<float>(m_savedY) + y);
}

bool BoardShakeEffect::IsFinished() {
    if (!m_target || m_gone) return true;
    // While entries remain the shake goes on; once Update has applied the last one, the first call
    // here puts the target back and ends the effect.
    if (m_entry < m_offsets.size()) return false;
    if (Objects::Object* target = PresentTarget()) PutBack(*target);
    return true;
}

void BoardShakeEffect::PutAtRest() {
    // A target found gone, or a table already run out in Update, is not touched again.
    if (m_gone) return;
    if (Objects::Object* target = PresentTarget()) PutBack(*target);
}

void BoardShakeEffect::Finalize() {
    PutAtRest();
    m_target = 0;
    m_offsets.clear();
}

const BoardShakeEffect::Offsets& HorizontalShakeEffect::Table(bool fast) const {
    static const Offsets kSlow =
        Along(true, {-15, -20, -20, -15, 0, 15, 20, 20, 15, 0, -15, -20, -20, -15, 0});
    static const Offsets kFast = Along(true, {-8, -10, -8, 0, 8, 10, 8, 0, -8, -10, -8});
    return fast ? kFast : kSlow;
}

void HorizontalShakeEffect::PutBack(Objects::Object& target) {
    PutBackToRest(target, m_savedX, m_savedY);
}

const BoardShakeEffect::Offsets& VirticalShakeEffect::Table(bool fast) const {
    static const Offsets kSlow =
        Along(false, {15, 20, 20, 15, 0, -15, -20, -20, -15, 0, 15, 20, 20, 15, 0});
    static const Offsets kFast = Along(false, {2, 8, 6, 0, -2, -8, -6, 0, 2, 8, 6});
    return fast ? kFast : kSlow;
}

void VirticalShakeEffect::PutBack(Objects::Object& target) {
    target.m_x = static_cast<float>(m_savedX);
    target.m_y = static_cast<float>(m_savedY);
}

}  // namespace Effects
