/*
 * Builds an accessory from one sprite sheet path and then, on each Update, advances its visible
 * parts, then its fade, then its glide. The glide relies on m_entry and m_exit, which
 * ComputeExitPoint derives from m_start and the move step; Initialize sets m_start, so it must run
 * before ComputeExitPoint. DrawWith draws the main quad and the visible parts under one matrix
 * with the accessory's colours and opacity. The pointer handlers act only through HitJumpBox.
 */
#include "controls/Accessory.h"

#include <algorithm>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"
#include "objects/ObjectManager.h"

namespace Controls {

void Accessory::Initialize() {
    std::string path;
    // Without a file manager the path stays empty: no main quad is made, and the parts get an
    // empty image name.
    if (const auto* files = IO::FileManager::GetInstance()) {
        path = files->GetPath(IO::FileManager::Texture) + "Accessory\\" + m_image;
    }
    auto* manager = Drawing::TextureBoardManager::GetInstance();
    // A quad that already exists is kept, so a second Initialize reuses it and only sets its
    // source position again.
    if (!m_mainQuad && manager != nullptr && !path.empty()) {
        m_mainQuad.reset(manager->CreateBoardWithImage(m_board.width, m_board.height, path));
    }
    if (m_mainQuad) m_mainQuad->SetSourcePosition(m_board.u, m_board.v);
    for (const auto& part : m_parts) {
        part->m_imageName = path;
        part->Initialize();
        // Cleared after the part's own Initialize, so each part starts hidden whatever that call
        // set.
        part->m_visible = 0;
    }
    m_fadeMode = FadeNone;
    m_fadeStep = 0;
    m_start = {m_x, m_y};
}

void Accessory::Finalize() {
    m_mainQuad.reset();
    m_parts.clear();
}

void Accessory::Update() {
    for (const auto& part : m_parts) {
        // Only parts whose m_visible is exactly 1 advance.
        if (part->m_visible == 1) part->Update();
    }
    StepFade();
    StepGlide();
}

void Accessory::StepFade() {
    switch (m_fadeMode) {
        case FadeIn:
            // A step of 255 reaches the clamp in one tick: any opacity plus 255 becomes 255.
            if (m_fadeStep == 0) m_fadeStep = 255;
            // With opacity 200 and step 20 this gives 220, 240, then 255 from the clamp, so the
            // fade always ends exactly at 255.
            m_opacity = std::min(m_opacity + m_fadeStep, 255);
            if (m_opacity == 255) {
                m_fadeMode = FadeNone;
                m_fadeStep = 0;
            }
            break;
        case FadeOutAndDelete:
        case FadeOutAndKeep:
            // Faces of the message window fade out and stay (mode 3), as characters do.
            if (m_fadeStep == 0) m_fadeStep = 255;
            m_opacity = std::max(m_opacity - m_fadeStep, 0);
            if (m_opacity == 0) {
                // Read before the mode is cleared; mode 3 keeps the object at opacity 0, which
                // DrawWith skips.
                const bool remove = m_fadeMode == FadeOutAndDelete;
                m_fadeMode = FadeNone;
                if (remove) Objects::ObjectManager::DeleteLaterInCurrent(this);
            }
            break;
        default:
            break;
    }
}

void Accessory::StepGlide() {
    // The move step is applied once per Update; both zero means no glide.
    const float dx = m_moveStepX;
    const float dy = m_moveStepY;
    if (dx == 0.0f && dy == 0.0f) return;
    // The dot product is negative once next lies beyond m_exit in the direction of motion: with dx
    // 2, dy 0, exit x 100 and next x 101 it is (100 - 101) * 2 = -2.
    Point next{m_x + dx, m_y + dy};
    // Past the exit point along the motion: back to the entry point.
    if ((m_exit.x - next.x) * dx + (m_exit.y - next.y) * dy < 0.0f) next = m_entry;
    m_x = next.x;
    m_y = next.y;
}

Accessory::Point Accessory::IntersectLines(const Point& p1, const Point& p2, const Point& q1,
                                           const Point& q2) {
    // a and b are signed areas of p1 and p2 against line q, and r = a / (a + b) places the
    // crossing on line p. For p (0,0)-(10,0) and q (5,-1)-(5,1), a = 5 and b = 5, so r = 0.5 and
    // the result is (5,0).
    const float a = ((p1.y - q1.y) * (q2.x - q1.x) - (p1.x - q1.x) * (q2.y - q1.y)) / 2.0f;
    const float b = ((q2.x - q1.x) * (q1.y - p2.y) - (q2.y - q1.y) * (q1.x - p2.x)) / 2.0f;
    // Parallel lines divide by zero; the infinite or NaN result fails every range test.
    const float r = a / (a + b);
    return {p1.x + r * (p2.x - p1.x), p1.y + r * (p2.y - p1.y)};
}

void Accessory::ComputeExitPoint() {
    const float dx = m_moveStepX;
    const float dy = m_moveStepY;
    if (dx == 0.0f && dy == 0.0f) return;
    const Point start = m_start;
    // The far point only fixes the line's direction; its distance does not matter, because the
    // crossings are taken on the whole line, even behind the start.
    const Point far{start.x + 1000.0f * dx, start.y + 1000.0f * dy};

    float gameWidth = 0.0f;
    float gameHeight = 0.0f;
    // Without a graphics instance the screen counts as 0 by 0.
    if (const auto* graphics = Drawing::DirectXGraphics::GetInstance()) {
        gameWidth = static_cast<float>(graphics->GetGameWidth());
        gameHeight = static_cast<float>(graphics->GetGameHeight());
    }
    // The box reaches past the screen by the accessory's size on the left and top, and stretches
    // to include a start point that lies outside the screen; with start x -50 and width 64, left
    // is -114.
    const float left = (start.x < 0.0f ? start.x : 0.0f) - static_cast<float>(m_board.width);
    const float top = (start.y < 0.0f ? start.y : 0.0f) - static_cast<float>(m_board.height);
    const float right = gameWidth + (start.x > gameWidth ? start.x : 0.0f);
    const float bottom = gameHeight + (start.y > gameHeight ? start.y : 0.0f);

    const Point edges[4][2] = {
        {{left, top}, {right, top}},
        {{left, top}, {left, bottom}},
        {{left, bottom}, {right, bottom}},
        {{right, top}, {right, bottom}},
    };
    std::vector<Point> kept;
    for (const auto& edge : edges) {
        const Point p = IntersectLines(start, far, edge[0], edge[1]);
        // A line through a corner meets two edges at the same point, so more than two points can
        // be kept, and then entry and exit stay as they were.
        if (left <= p.x && p.x <= right && top <= p.y && p.y <= bottom) kept.push_back(p);
    }
    if (kept.size() != 2) return;
    const auto along = [&](const Point& p) {
        // This is t in p = start + t * step, taken from whichever step component is non-zero; the
        // smaller t is the entry.
        return dx != 0.0f ? (p.x - start.x) / dx : (p.y - start.y) / dy;
    };
    if (along(kept[1]) > along(kept[0])) {
        m_entry = kept[0];
        m_exit = kept[1];
    } else {
        m_entry = kept[1];
        m_exit = kept[0];
    }
}

bool Accessory::HitJumpBox(const Input::Point& position) {
    if (m_jumpBlock.empty()) return false;
    // Right and bottom are exclusive: with m_x 10.7 and width 20 the box covers x 10 to 29.
    const auto left = static_cast<int>(m_x);
    const auto top = static_cast<int>(m_y);
    const auto right = static_cast<int>(m_x + static_cast<float>(GetWidth()));
    const auto bottom = static_cast<int>(m_y + static_cast<float>(GetHeight()));
    return left <= position.x && position.x < right && top <= position.y && position.y < bottom;
}

void Accessory::OnLeftButtonDown(const Input::Point& position) {
    if (!HitJumpBox(position)) return;
    Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    FireEvent(EventClick);
}

void Accessory::OnMouseMove(const Input::Point& position) {
    if (HitJumpBox(position)) Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
}

void Accessory::DrawWith(const Drawing::Matrix* parent) {
    if (m_opacity == 0) return;
    const Drawing::Matrix matrix = ObjectMatrix(parent);
    if (m_mainQuad) {
        m_mainQuad->SetCornerColors(m_colors[0], m_colors[1], m_colors[2], m_colors[3], 0);
        // StepFade keeps opacity within 0 to 255, so the low byte is the whole value.
        m_mainQuad->m_quad->m_opacity = static_cast<std::uint8_t>(m_opacity & 0xFF);
        m_mainQuad->Draw(&matrix);
    }
    for (const auto& part : m_parts) {
        if (part->m_visible != 1) continue;
        // Parts are overwritten on every draw, so their own colours and opacity never show.
        part->m_colors = m_colors;
        part->m_opacity = m_opacity;
        part->DrawWith(&matrix);
    }
}

Objects::Animation* Accessory::GetPart(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_parts.size()) return nullptr;
    return m_parts[static_cast<std::size_t>(index)].get();
}

Objects::Animation* Accessory::FindPart(const std::string& name) const {
    for (const auto& part : m_parts) {
        // When names repeat, the first matching part is returned.
        if (part->m_name == name) return part.get();
    }
    return nullptr;
}

bool Accessory::IsAnimating() const {
    return std::any_of(m_parts.begin(), m_parts.end(), [](const auto& part) {
        // An empty part list is not animating.
        return part->m_playMode == Objects::Animation::kLooping ||
               part->m_playMode == Objects::Animation::kOnce;
    });
}

}  // namespace Controls
