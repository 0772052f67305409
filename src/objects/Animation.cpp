/*
 * Plays m_parts on one quad made from the image. Update moves m_currentFrame by counting updates,
 * DrawWith points the quad at that frame's rectangle, and ComposeInto blends the frame into a
 * texture. m_changed is set whenever the shown frame may differ, and cleared by drawing or
 * composing.
 */
#include "objects/Animation.h"

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "objects/TextureBlend.h"

namespace Objects {

int Animation::GetWidth() { return m_parts.empty() ? 0 : m_parts.front()->m_board.width; }

int Animation::GetHeight() { return m_parts.empty() ? 0 : m_parts.front()->m_board.height; }

void Animation::Initialize() {
    // The quad is made once, at the first frame's size, and DrawWith only moves its source
    // position.
    if (m_quad || m_parts.empty() || m_imageName.empty()) return;
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!boards) return;
    const Board& first = m_parts.front()->m_board;
    m_quad.reset(boards->CreateBoardWithImage(first.width, first.height, m_imageName));
    m_changed = 1;
}

const AnimationParts* Animation::GetCurrentPart() const {
    if (m_currentFrame < 0 || static_cast<std::size_t>(m_currentFrame) >= m_parts.size())
        return nullptr;
    return m_parts[static_cast<std::size_t>(m_currentFrame)].get();
}

void Animation::Update() {
    if (m_visible != 1 || m_playMode == kStopped || m_parts.empty()) return;
    ++m_frameTimer;
    // An owner may have left the index anywhere; such a frame counts as ended.
    const AnimationParts* part = GetCurrentPart();
    // With m_duration 2 the timer goes 1, 2 (both return) and then 3, so the frame stays three
    // updates.
    if (part && part->m_duration >= m_frameTimer) return;
    m_changed = 1;
    m_frameTimer = 0;
    ++m_currentFrame;
    // With 4 frames, index 3 becomes 4: looping goes to 0, and any other mode holds 3 as
    // kFinished.
    if (m_currentFrame < 0 || static_cast<std::size_t>(m_currentFrame) >= m_parts.size()) {
        if (m_playMode == kLooping) {
            m_currentFrame = 0;
        } else {
            m_currentFrame = static_cast<int>(m_parts.size()) - 1;
            m_playMode = kFinished;
        }
    }
}

void Animation::DrawWith(const Drawing::Matrix* parent) {
    const AnimationParts* part = GetCurrentPart();
    if (m_quad && part) {
        m_quad->SetSourcePosition(part->m_board.u, part->m_board.v);
        DrawQuad(m_quad.get(), parent);
    }
    // Cleared even when no quad or frame was drawn.
    m_changed = 0;
}

void Animation::ComposeInto(Platform::GpuTexture& source, Platform::GpuTexture& destination) {
    const AnimationParts* part = GetCurrentPart();
    if (m_visible != 1 || !part) return;
    BlendTexture(source, part->m_board, destination, TruncateToInt(m_x), TruncateToInt(m_y));
    m_changed = 0;
}

void Animation::Restart() {
    m_visible = 1;
    m_playMode = kLooping;
    m_currentFrame = 0;
    m_frameTimer = 0;
    m_changed = 1;
}

}  // namespace Objects
