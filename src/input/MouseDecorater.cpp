/*
 * Chooses the pointer the player sees and keeps it at the pointer. Initialize loads one board per
 * kind into m_images in Arrow, Hand, IBeam order, so a kind indexes its image. SetCursorKind
 * switches between a drawn image with the system cursor hidden and a system cursor shape. Update
 * resets the kind, moves every image to the pointer and settles whether the system cursor shows,
 * and Draw paints the chosen image. The designcursor preference is read on every request and
 * update, so a change to it applies at the next one.
 */
#include "input/MouseDecorater.h"

#include <string>

#include "app/TesselApp.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "io/FileManager.h"
#include "platform/cursor.h"
#include "setting/SettingManager.h"
#include "variable/Preference.h"

namespace Input {
namespace {

bool DesignCursorOn() {
    const auto* preference = Variable::Preference::GetInstance();
    // A missing preference service counts as off, so the system cursor is used.
    return preference != nullptr && preference->designcursor == 1;
}

bool FullScreenOn() {
    const auto* preference = Variable::Preference::GetInstance();
    return preference != nullptr && preference->fullscreen != 0;
}

Platform::CursorShape ShapeOf(int kind) {
    switch (kind) {
        case MouseDecorater::Hand:
            return Platform::CursorShape::Hand;
        case MouseDecorater::IBeam:
            return Platform::CursorShape::IBeam;
        default:
            return Platform::CursorShape::Arrow;
    }
}

}  // namespace

MouseDecorater::~MouseDecorater() { Clear(); }

bool MouseDecorater::Initialize() {
    Clear();
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    const auto* files = IO::FileManager::GetInstance();
    const auto* settings = Setting::SettingManager::GetInstance();
    // With a service missing no images are loaded, yet Initialize still reports success; Update
    // and SetCursorKind then choose no image.
    if (boards == nullptr || files == nullptr || settings == nullptr) return true;
    const std::string folder = files->GetPath(IO::FileManager::Texture) + "UI\\";
    const Setting::SystemSetting& system = settings->m_systemSetting;
    for (const std::string* file : {&system.cursorArrow, &system.cursorHand, &system.cursorIBeam}) {
        Objects::BoardPtr image(boards->CreateImageBoard(folder + *file));
        if (image) {
            image->m_quad->m_opacity = 255;
            image->m_x = 0;
            image->m_y = 0;
        }
        // Null boards are kept too, so each index still matches its Kind.
        m_images.push_back(std::move(image));
    }
    return true;
}

void MouseDecorater::SetCursorKind(int kind) {
    if (kind < Arrow || kind > IBeam) return;
    // Something other than the arrow was asked for this frame: it wins.
    if (kind == Arrow && m_kind != Arrow) return;
    m_kind = kind;
    if (DesignCursorOn()) {
        m_currentImage =
            static_cast<std::size_t>(kind) < m_images.size() ? m_images[kind].get() : nullptr;
        Platform::ShowSystemCursor(false);
    } else {
        m_currentImage = nullptr;
        Platform::SetSystemCursor(ShapeOf(kind));
        Platform::ShowSystemCursor(true);
    }
}

void MouseDecorater::Request(int kind) {
    if (MouseDecorater* decorater = GetInstance()) decorater->SetCursorKind(kind);
}

void MouseDecorater::Update() {
    // Resetting here lets the first request of the next frame, the arrow included, be accepted;
    // m_currentImage stays as it was until a request or the fallback below changes it.
    m_kind = Arrow;
    const bool design = DesignCursorOn();
    int x = 0;
    int y = 0;
    bool inside = true;
    if (const CMainFrame* frame = CTesselApp::GetMainFrame(); frame && frame->GetWindow()) {
        // Desktop full screen puts the client area at the screen's origin, so client pixels
        // are also the screen pixels the full-screen cursor is drawn at.
        inside = Platform::GetPointerInClient(*frame->GetWindow(), x, y);
    }
    for (const Objects::BoardPtr& image : m_images) {
        if (!image) continue;
        image->m_x = x;
        image->m_y = y;
    }
    bool pointerOutside = false;
    // In a window the drawn image cannot follow the pointer outside the client area, so the system
    // arrow stands in there.
    if (!FullScreenOn() && design) {
        if (inside) {
            Platform::ShowSystemCursor(false);
        } else {
            Platform::SetSystemCursor(Platform::CursorShape::Arrow);
            Platform::ShowSystemCursor(true);
            pointerOutside = true;
        }
    }
    if (design && m_currentImage == nullptr) {
        m_currentImage = m_images.empty() ? nullptr : m_images[Arrow].get();
        Platform::ShowSystemCursor(false);
    }
    // This final call decides visibility: shown only with designcursor off, or in a window with
    // the pointer outside, e.g. design on, windowed, pointer outside gives true.
    Platform::ShowSystemCursor(pointerOutside || !design);
}

void MouseDecorater::Draw() {
    if (m_currentImage != nullptr) m_currentImage->Draw(nullptr);
}

void MouseDecorater::Clear() {
    m_currentImage = nullptr;
    m_images.clear();
}

}  // namespace Input
