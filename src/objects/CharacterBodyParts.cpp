/*
 * Handles selecting, blinking and blending of character parts. Select picks a set and resets the
 * frame, and the eyes' Update steps the frame on a timer. Compose blends the current frame onto
 * the character picture after checking its rectangles against both textures. All three change
 * m_changed, which the character reads to decide whether to compose again.
 */
#include "objects/CharacterBodyParts.h"

#include <cstdint>

#include "debug/DebugManager.h"
#include "objects/TextureBlend.h"
#include "platform/gpu.h"
#include "utility/Random.h"

namespace Objects {
namespace {

// Whether [start, start + length) lies inside [0, limit); 64-bit, as the values come from
// files.
bool Inside(std::int64_t start, std::int64_t length, std::int64_t limit) {
    return start >= 0 && length >= 0 && start + length <= limit;
}

}  // namespace

BodyParts* CharacterBodyParts::GetSelectedSet() const {
    if (m_selectedSet < 0 || static_cast<std::size_t>(m_selectedSet) >= m_sets.size()) {
        return nullptr;
    }
    return m_sets[static_cast<std::size_t>(m_selectedSet)].get();
}

bool CharacterBodyParts::Select(int set) {
    if (set < 0 || static_cast<std::size_t>(set) >= m_sets.size()) return false;
    m_selectedSet = set;
    m_frame = 0;
    m_changed = 1;
    return true;
}

void CharacterBodyParts::Compose(Platform::GpuTexture& source, Platform::GpuTexture& destination) {
    const BodyParts* set = GetSelectedSet();
    if (set == nullptr || m_frame < 0 || static_cast<std::size_t>(m_frame) >= set->m_frames.size())
        return;
    const Board* frame = set->m_frames[static_cast<std::size_t>(m_frame)].get();
    if (frame == nullptr) return;

    // The placed rectangle must fit the picture and the source rectangle must fit the image. For
    // example, a frame 64 wide at x 200 fits a picture 264 wide but not one 263 wide.
    if (Inside(set->m_x, frame->width, destination.GetWidth()) &&
        Inside(set->m_y, frame->height, destination.GetHeight()) &&
        Inside(frame->u, frame->width, source.GetWidth()) &&
        Inside(frame->v, frame->height, source.GetHeight())) {
        BlendTexture(source, *frame, destination, set->m_x, set->m_y);
    } else {
        Debug::DebugManager::Log("UV\x82\xaa\x95\x73\x90\xb3\x82\xc5\x82\xb7\x81\x42");
    }
    m_changed = 0;
}

void CharacterEyes::Update() {
    const BodyParts* set = GetSelectedSet();
    if (m_blinking == 0 || set == nullptr) return;
    // A timer at 0 means no pause is running, so a new one is drawn; this update changes nothing
    // else.
    if (m_blinkTimer == 0) {
        m_blinkTimer = Utility::RandomBelow(600) + 15;
        return;
    }
    --m_blinkTimer;
    const auto frames = static_cast<int>(set->m_frames.size());
    // With 3 frames, steps happen as the timer reaches 4, 2 and 0, taking the frame from 0 to 1 to
    // 2 and back to 0. The next update then starts a new pause.
    if (frames > 0 && m_blinkTimer % 2 == 0 && m_blinkTimer <= 2 * (frames - 1)) {
        m_frame = m_frame + 1 < frames ? m_frame + 1 : 0;
        m_changed = 1;
    }
}

void CharacterEyes::Reset(int blinking) {
    m_frame = 0;
    m_blinkTimer = 0;
    m_blinking = blinking;
    m_changed = 1;
}

void CharacterCheeks::Compose(Platform::GpuTexture& source, Platform::GpuTexture& destination) {
    // Hidden cheeks leave m_changed as it is.
    if (m_shown != 0) CharacterBodyParts::Compose(source, destination);
}

}  // namespace Objects
