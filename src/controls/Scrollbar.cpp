/*
 * Drives a draggable thumb. A left press on the thumb starts a drag and records where in the thumb
 * it was grabbed. Each mouse move then sets the thumb coordinate on the scrollbar's axis, clamped
 * to min and max, and fires event 6 when it changes; a release while visible ends the drag. The
 * thumb coordinate (m_thumbX or m_thumbY) is the state shared by dragging, drawing and the ratio
 * accessors. Initialize puts min and max in order, which the clamp needs.
 */
#include "controls/Scrollbar.h"

#include <algorithm>
#include <utility>

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"

namespace Controls {

void Scrollbar::Initialize() {
    auto* manager = Drawing::TextureBoardManager::GetInstance();
    auto* files = IO::FileManager::GetInstance();
    if (manager != nullptr && files != nullptr) {
        const std::string path = files->GetPath(IO::FileManager::Texture) + "UI\\" + m_image;
        // Quads survive repeated Initialize calls and only missing ones are made; the thumb's
        // source position is set at draw time instead.
        if (!m_trackQuad) {
            m_trackQuad.reset(
                manager->CreateBoardWithImage(m_trackBoard.width, m_trackBoard.height, path));
            if (m_trackQuad) m_trackQuad->SetSourcePosition(m_trackBoard.u, m_trackBoard.v);
        }
        if (!m_thumbQuad) {
            m_thumbQuad.reset(
                manager->CreateBoardWithImage(m_thumbBoard.width, m_thumbBoard.height, path));
        }
    }
    // After one swap min is no longer above max, so a later Initialize does not swap back.
    if (m_max < m_min) {
        std::swap(m_min, m_max);
        m_inverted = 1;
    }
    m_dragging = 0;
}

void Scrollbar::Finalize() {
    m_trackQuad.reset();
    m_thumbQuad.reset();
}

double Scrollbar::GetRatio() const {
    int position = ThumbCoordinate();
    // Example: min 0, max 200, inverted, thumb at 50 gives position 150 and ratio 0.75;
    // SetRatio(0.75) computes 150 and stores 200 - 150 = 50.
    if (m_inverted != 0) position = m_max - position;
    if (m_max == m_min) return 0.0;
    return static_cast<double>(position) / static_cast<double>(m_max - m_min);
}

void Scrollbar::SetRatio(double ratio) {
    int value = static_cast<int>(static_cast<double>(m_max - m_min) * ratio);
    if (m_inverted != 0) value = m_max - value;
    ThumbCoordinate() = value;
}

void Scrollbar::OnLeftButtonDown(const Input::Point& position) {
    if (m_visible != 1 || m_dragging != 0) return;
    const int left = static_cast<int>(m_x) + m_thumbX;
    const int top = static_cast<int>(m_y) + m_thumbY;
    if (position.x < left || position.x >= left + m_thumbBoard.width || position.y < top ||
        position.y >= top + m_thumbBoard.height) {
        return;
    }
    m_dragging = 1;
    // Keeping the grab offset stops the thumb from jumping so that its left or top edge sits under
    // the pointer.
    m_grabOffset = IsVertical() ? position.y - top : position.x - left;
}

void Scrollbar::OnMouseMove(const Input::Point& position) {
    if (!m_thumbQuad || m_visible != 1) return;
    if (m_dragging != 0) {
        const int origin = IsVertical() ? static_cast<int>(m_y) : static_cast<int>(m_x);
        const int pointer = IsVertical() ? position.y : position.x;
        // Example: scrollbar at x 100, grabbed 5 pixels in, pointer at 160 gives 55, which is then
        // clamped to the limits.
        const int value = std::clamp(pointer - origin - m_grabOffset, m_min, m_max);
        const int previous = ThumbCoordinate();
        ThumbCoordinate() = value;
        // False means a handler deleted this scrollbar, so no member may be read after this.
        if (value != previous && !FireEvent(EventValueChanged)) return;
    }
    const int left = static_cast<int>(m_x) + m_thumbX;
    const int top = static_cast<int>(m_y) + m_thumbY;
    if (position.x >= left && position.x < left + m_thumbQuad->GetWidth() && position.y >= top &&
        position.y < top + m_thumbQuad->GetHeight()) {
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    }
}

void Scrollbar::OnLeftButtonUp(const Input::Point& /*position*/) {
    if (m_visible == 1 && m_dragging != 0) m_dragging = 0;
}

void Scrollbar::Update() {
    if (m_dragging != 0 && m_visible == 1) {
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    }
}

void Scrollbar::DrawWith(const Drawing::Matrix* parent) {
    if (m_visible != 1 || !m_trackQuad) return;
    const Drawing::Matrix matrix = ObjectMatrix(parent);
    m_trackQuad->Draw(&matrix);
    DrawThumb(matrix);
}

void Scrollbar::DrawThumb(const Drawing::Matrix& matrix) {
    if (m_thumbVisible == 0 || !m_thumbQuad) return;
    const Objects::Board& board = m_dragging != 0 ? m_dragThumbBoard : m_thumbBoard;
    m_thumbQuad->SetSourcePosition(board.u, board.v);
    const Drawing::Matrix thumb = Drawing::MatrixTranslation(static_cast<float>(m_thumbX),
                                                             static_cast<float>(m_thumbY), 0.0f) *
                                  matrix;
    m_thumbQuad->Draw(&thumb);
}

}  // namespace Controls
