/*
 * Turns pointer input into a state for an image button and draws the board that belongs to that
 * state. Initialize loads the quad from the UI sheet, or falls back to a plain plate. The pointer
 * handlers move m_state between normal and hover and call Click on a release over the button.
 * Click fires the mode click or the click event and then plays the click sound; in enlarge mode
 * Update animates the copy and fires the click when it has faded. FireEvent returning false means
 * the button was deleted, so every caller returns at once without touching members.
 */
#include "controls/Button.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "input/MouseDecorater.h"
#include "io/FileManager.h"

namespace Controls {

void Button::Initialize() {
    // An existing quad is kept when Initialize runs again.
    if (m_mainQuad == nullptr) {
        auto* manager = Drawing::TextureBoardManager::GetInstance();
        auto* files = IO::FileManager::GetInstance();
        if (manager != nullptr && files != nullptr) {
            const std::string path = files->GetPath(IO::FileManager::Texture) + "UI\\" + m_image;
            m_mainQuad.reset(manager->CreateBoardWithImage(m_normal.width, m_normal.height, path));
            // Without its picture the button still stands where its layout puts it, as a
            // plain plate: a question whose pictures are missing can still be answered.
            m_standIn = m_mainQuad == nullptr;
            if (m_standIn)
                m_mainQuad.reset(manager->CreateBoard(m_normal.width, m_normal.height, 0));
        }
    }
    // Without a manager, or when even the plate could not be made, the size becomes 0, so the box
    // hit test matches nothing; Update and DrawWith return early on a null quad.
    if (m_mainQuad == nullptr) {
        m_width = 0;
        m_height = 0;
        return;
    }
    m_mainQuad->SetSourcePosition(m_normal.u, m_normal.v);
    // The size comes from the quad that was made, not from the board.
    m_width = m_mainQuad->GetWidth();
    m_height = m_mainQuad->GetHeight();
}

void Button::Finalize() {
    m_mainQuad.reset();
    m_enlargeCopy.reset();
    m_hitRegion.reset();
}

void Button::Update() {
    if (m_mainQuad == nullptr || m_visible != 1) return;
    if (m_state == StateModeClick) {
        // Other modes stay in the mode-click state, which AcceptsPointer refuses, until the owner
        // changes m_state.
        if (!IsEnlargeMode()) return;  // the owner re-arms the button
        int opacity = 0;
        if (m_enlargeCopy != nullptr) {
            // Each update adds 1/30 to the scale and takes 17 from the opacity: from 255 the copy
            // reaches 0 after 15 updates, at scale 1.5.
            m_enlargeCopy->m_scale += kEnlargeScaleStep;
            m_enlargeCopy->SetCornerColors(0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0);
            // The byte is promoted to int, so it can drop below 0 before the clamp.
            opacity = std::max(m_enlargeCopy->m_quad->m_opacity - kEnlargeFadeStep, 0);
            m_enlargeCopy->m_quad->m_opacity = static_cast<std::uint8_t>(opacity);
        }
        // Without a copy (it could not be made) the click still ends, at once.
        if (opacity == 0) {
            // The state is reset before the event fires, and nothing follows the call, so a
            // handler may delete the button.
            m_state = StateNormal;
            FireEvent(EventClick);
        }
        return;
    }
    // The held latch turns each update into pressed.
    if (m_held == 1) m_state = StatePressed;
    m_mainQuad->m_quad->m_opacity = static_cast<std::uint8_t>(m_opacity & 0xFF);
}

void Button::DrawWith(const Drawing::Matrix* parent) {
    if (m_mainQuad == nullptr || m_visible != 1) return;
    const Drawing::Matrix matrix = ObjectMatrix(parent);

    // The latch shows pressed, and a disabled button shows the disabled board whatever its state.
    int shown = m_held == 1 ? StatePressed : m_state;
    if (m_enabled == 0) {
        shown = StateDisabled;
    } else if (shown == StatePressed && m_held == 0) {
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    }
    const Objects::Board* board = &m_normal;
    switch (shown) {
        case StateHover:
            board = &m_hoverBoard;
            break;
        case StatePressed:
        case StateModeClick:
            board = &m_pressed;
            break;
        case StateDisabled:
            board = &m_disabled;
            break;
        default:
            break;
    }
    // A plate is shaded by state instead of choosing a board, and forced coordinates do not apply
    // to it.
    if (m_standIn) {
        const std::uint32_t plate = StandInColor(shown);
        m_mainQuad->SetCornerColors(plate, plate, plate, plate, 0);
    } else if (m_forcedU != -1) {
        m_mainQuad->SetSourcePosition(m_forcedU, m_forcedV);
    } else {
        m_mainQuad->SetSourcePosition(board->u, board->v);
    }
    m_mainQuad->Draw(&matrix);

    // The copy is drawn over the main quad with no parent matrix, at the position
    // CreateEnlargeCopy computed.
    if (m_state == StateModeClick && IsEnlargeMode() && m_enlargeCopy != nullptr) {
        m_enlargeCopy->Draw(nullptr);
    }
}

bool Button::HitTest(int x, int y) {
    // A button that is fading in or out is never hit.
    if (m_opacity != 255) return false;
    if (m_hitRegion) return m_hitRegion->Contains(x, y);
    return Control::HitTest(x, y);
}

bool Button::AcceptsPointer() const {
    // m_state's disabled value and m_enabled are separate, and both are checked.
    return m_state != StateDisabled && m_state != StateModeClick && m_visible == 1 &&
           m_enabled != 0 && m_opacity == 255;
}

void Button::OnLeftButtonDown(const Input::Point& position) {
    // Hover-only buttons ignore presses but still follow the hover in OnMouseMove.
    if (!AcceptsPointer() || m_hoverOnly == 1) return;
    if (HitTest(position.x, position.y)) {
        // A press only marks hover; the click happens on release over the button.
        m_state = StateHover;
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    } else {
        m_state = StateNormal;
        Input::MouseDecorater::Request(Input::MouseDecorater::Arrow);
    }
}

void Button::OnLeftButtonUp(const Input::Point& position) {
    if (!AcceptsPointer() || m_hoverOnly == 1) return;
    if (HitTest(position.x, position.y)) {
        // False means a handler deleted the button, so nothing more is done.
        if (!Click()) return;
        Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    } else {
        m_state = StateNormal;
        Input::MouseDecorater::Request(Input::MouseDecorater::Arrow);
    }
}

void Button::OnMouseMove(const Input::Point& position) {
    if (!AcceptsPointer()) return;
    const int previous = m_state;
    if (HitTest(position.x, position.y)) {
        // The enter event fires only on the move into hover; if it deletes the button, m_state is
        // not written.
        if (previous != StateHover && !FireEvent(EventEnter)) return;
        m_state = StateHover;
        if (m_hoverOnly != 1) Input::MouseDecorater::Request(Input::MouseDecorater::Hand);
    } else {
        // Likewise, the leave event fires only on the move out of hover.
        if (previous == StateHover && !FireEvent(EventLeave)) return;
        m_state = StateNormal;
        Input::MouseDecorater::Request(Input::MouseDecorater::Arrow);
    }
}

bool Button::Click() {
    // A disabled button fires nothing and plays no sound, and counts as still alive.
    if (m_enabled == 0) return true;
    if (!m_mode.empty()) {
        // Set before the event fires, so handlers see the mode click and further pointer input is
        // refused during it.
        m_state = StateModeClick;
        if (!FireEvent(EventModeClick)) return false;
        if (IsEnlargeMode()) {
            // The copy is made once and reused, with its opacity and scale reset on each click.
            CreateEnlargeCopy();
            if (m_enlargeCopy != nullptr) {
                m_enlargeCopy->m_quad->m_opacity = 255;
                m_enlargeCopy->m_scale = 1.0f;
            }
        }
    } else {
        m_state = StatePressed;
        if (!FireEvent(EventClick)) return false;
    }
    // After the handlers, so that they run before the sound starts.
    if (!m_clickSound.empty() && m_state != StateDisabled) {
        if (auto* sounds = Audio::SoundManager::GetInstance()) {
            sounds->Load(m_clickSound, 1, false, true);
            sounds->Play(m_clickSound, false);
        }
    }
    return true;
}

std::uint32_t Button::StandInColor(int shown) {
    // Any state not listed is shaded as normal.
    switch (shown) {
        case StateHover:
            return 0xFF7A8CA8;
        case StatePressed:
        case StateModeClick:
            return 0xFF3A4658;
        case StateDisabled:
            return 0xFF303030;
        default:
            return 0xFF56647A;
    }
}

void Button::SetColor(std::uint32_t argb) {
    for (Drawing::TextureBoard* quad : {m_mainQuad.get(), m_enlargeCopy.get()}) {
        if (quad != nullptr) quad->SetCornerColors(argb, argb, argb, argb, 1);
    }
}

void Button::CreateEnlargeCopy() {
    // Only one copy is made, and only from an existing main quad.
    if (m_enlargeCopy != nullptr || m_mainQuad == nullptr) return;
    auto* manager = Drawing::TextureBoardManager::GetInstance();
    if (manager == nullptr) return;
    m_enlargeCopy.reset(manager->CloneBoard(m_mainQuad.get()));
    if (m_enlargeCopy == nullptr) return;
    // Centres the copy on the button with integer halves: with m_x 100, width 81 and a copy 81
    // wide, this gives 100 + 40 - 40 = 100.
    m_enlargeCopy->m_x = static_cast<std::int32_t>(m_x + static_cast<float>(m_width / 2)) -
                         m_enlargeCopy->GetWidth() / 2;
    m_enlargeCopy->m_y = static_cast<std::int32_t>(m_y + static_cast<float>(m_height / 2)) -
                         m_enlargeCopy->GetHeight() / 2;
    // The copy shows the pressed image.
    m_enlargeCopy->SetSourcePosition(m_pressed.u, m_pressed.v);
}

}  // namespace Controls
