/*
 * Plays a list of parts together. Add stamps each board with the sequence's blend mode and flips
 * as they stand when the part is added. Update moves each unfinished part through drift, fade, its
 * wait and its run, then counts the frame. Draw shows only running parts, and IsFinished,
 * AddMissingImages and HasBoard only read the list. The parts own their boards, so clearing the
 * vector in Release gives them back.
 */
#include "effects/SpriteSequence.h"

#include <algorithm>

#include "drawing/TextureBoard.h"
#include "objects/Object.h"

namespace Effects {

void SpriteSequence::Add(std::unique_ptr<SpriteSequencePart> part) {
    if (Drawing::TextureBoard* board = part->m_board.get()) {
        board->m_blendMode = m_blendMode;
        // The flips act once on the board's source coordinates, at the moment the part is added.
        if (m_flipVertical) board->SetSourcePositionFlippedV(0, 0);
        if (m_flipHorizontal) board->SetSourcePositionFlippedH(0, 0);
    }
    m_parts.push_back(std::move(part));
}

void SpriteSequence::Update() {
    // A sequence at rest leaves board positions where the parts placed them. Once it moves, each
    // position is recomputed from the part's start and the frame count rather than added up step
    // by step, so rounding does not build up.
    const bool drifts = m_velocityX != 0.0f || m_velocityY != 0.0f;
    for (const auto& owned : m_parts) {
        SpriteSequencePart& part = *owned;
        if (part.m_state == SpriteSequencePart::kDone) continue;
        Drawing::TextureBoard* board = part.m_board.get();
        if (drifts && board) {
            // With a velocity of 0.5 at frame 3, a part starting at x 100 lands at 101 (101.5
            // truncated).
            const float frame = static_cast<float>(m_frame);
            board->m_x = Objects::TruncateToInt(part.m_x + m_velocityX * frame);
            board->m_y = Objects::TruncateToInt(part.m_y + m_velocityY * frame);
        }
        // The drift acts before the wait check, and m_alpha is kept unclamped, so a long drift can
        // move it past 0..255 while the board shows the clamped value.
        if (m_alphaDrift != 0.0f) {
            part.m_alpha += m_alphaDrift;
            part.SetBoardOpacity(part.m_alpha);
        }
        // The blend mode is applied again on every update, so a later change to m_blendMode
        // reaches parts already added, which is not the case for the flips.
        if (board) board->m_blendMode = m_blendMode;
        if (part.m_state == SpriteSequencePart::kWaiting) {
            // A delay of d holds the part for d updates; the part switches to running on update d
            // + 1 and takes its first step in that same update, because there is no continue after
            // the switch.
            if (part.m_counter < part.m_delay) {
                ++part.m_counter;
                continue;
            }
            part.m_counter = 0;
            part.m_state = SpriteSequencePart::kRunning;
        }
        if (part.m_state != SpriteSequencePart::kRunning) continue;
        if (part.m_spin != 0.0f) {
            part.m_angle += part.m_spin;
            if (board) board->m_rotationZ = part.m_angle;
        }
        if (part.m_scaleStep != 0.0f) {
            part.m_scale += part.m_scaleStep;
            if (board) board->m_scale = part.m_scale;
        }
        if (part.m_alphaStep != 0.0f) {
            part.m_alpha += part.m_alphaStep;
            part.SetBoardOpacity(part.m_alpha);
        }
        // With a duration of d, the first d running updates bring scale and alpha to their end
        // values. The next update applies one more step and then marks the part done and hides the
        // board with opacity 0. A duration of -1 never ends.
        if (part.m_counter < part.m_duration || part.m_duration == -1) {
            ++part.m_counter;
        } else {
            part.m_state = SpriteSequencePart::kDone;
            part.SetBoardOpacity(0.0f);
        }
    }
    // The frame is counted after the parts, so the first update drifts by velocity times 0.
    ++m_frame;
}

void SpriteSequence::Draw() const {
    for (const auto& part : m_parts)
        if (part->m_state == SpriteSequencePart::kRunning && part->m_board) part->m_board->Draw();
}

bool SpriteSequence::IsFinished() const {
    for (const auto& part : m_parts)
        if (part->m_state != SpriteSequencePart::kDone) return false;
    return true;
}

void SpriteSequence::Release() { m_parts.clear(); }

// The same `missing` vector is checked before each append, so a picture is listed once even when
// it is missing in several parts or sequences.
void SpriteSequence::AddMissingImages(std::vector<std::string>& missing) const {
    for (const auto& part : m_parts)
        if (!part->m_board &&
            std::find(missing.begin(), missing.end(), part->m_imagePath) == missing.end())
            missing.push_back(part->m_imagePath);
}

bool SpriteSequence::HasBoard() const {
    return std::any_of(m_parts.begin(), m_parts.end(),
                       [](const auto& part) { return part->m_board != nullptr; });
}

}  // namespace Effects
