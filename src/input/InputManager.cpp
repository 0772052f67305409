/*
 * Polls the keyboard and mouse once a frame and turns the difference between the previous and
 * current states into listener calls. Update runs Poll, which saves the old state and reads the
 * new one, then DispatchKeys and DispatchMouse, which compare the two and call each registered
 * listener. Listeners may add or remove listeners during a call: a removal then only blanks the
 * entry, and the blanks are erased when the outermost dispatch ends. In full screen, pointer
 * positions are mapped between the back buffer and game coordinates. Releasing F10 while the debug
 * window setting is on saves the back buffer as a PNG.
 */
#include "input/InputManager.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>

#include "debug/DebugManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "io/FileManager.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/input.h"
#include "setting/SettingManager.h"

namespace Input {
namespace {

constexpr std::uint8_t kDown = Platform::InputDevice::kDown;
enum Button { kLeft, kRight };

// A change counts only on an edge of the kDown bit: a key down in both frames is neither pressed
// nor released.
bool Pressed(std::uint8_t before, std::uint8_t now) { return !(before & kDown) && (now & kDown); }
bool Released(std::uint8_t before, std::uint8_t now) { return (before & kDown) && !(now & kDown); }

const Drawing::DirectXGraphics* FullScreenGraphics() {
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    // Null in a window or before the sizes are known, which makes the pointer mapping below pass
    // positions through unchanged.
    return graphics && !graphics->IsWindowed() && graphics->GetGameWidth() > 0 &&
                   graphics->GetBackBufferWidth() > 0
               ? graphics
               : nullptr;
}

// Where the screen target draws the game picture on the back buffer in full screen: the
// pointer is mapped back through the same placement.
Drawing::Screen::Placement FullScreenPlacement(const Drawing::DirectXGraphics& graphics) {
    return Drawing::Screen::ComputePlacement(true, graphics.GetBackBufferWidth(),
                                             graphics.GetBackBufferHeight(),
                                             graphics.GetGameWidth(), graphics.GetGameHeight());
}

std::string CaptureFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char name[32] = {};
    // The name is the local time to the second; if formatting fails, the name is empty.
    if (!localtime_r(&now, &local) || !std::strftime(name, sizeof name, "%Y%m%d%H%M%S.png", &local))
        return {};
    return name;
}

bool DebugWindowOn() {
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    return settings && settings->m_systemSetting.debugWindow != 0;
}

}  // namespace

InputManager::InputManager() = default;
InputManager::~InputManager() = default;

bool InputManager::Initialize(Platform::Window* window) {
    // Without a window no device is made, and Poll and SetCursorPosition then do nothing.
    if (!window) {
        Debug::DebugManager::Log("InputManager: create DirectInput8 failed.\n");
        return false;
    }
    m_device = std::make_unique<Platform::InputDevice>(*window);
    return true;
}

void InputManager::Update() {
    // The order matters: both dispatches compare the states that Poll has just moved into previous
    // and current.
    Poll();
    DispatchKeys();
    DispatchMouse();
}

void InputManager::Poll() {
    if (!m_device) return;
    // The current state becomes the previous one before anything is read, so each comparison spans
    // exactly one frame.
    std::memcpy(m_previousKeys, m_currentKeys, sizeof m_currentKeys);
    std::memcpy(m_previousButtons, m_currentButtons, sizeof m_currentButtons);
    m_previousPosition = m_currentPosition;
    // Taps last one frame: they are cleared here, even when the focus is lost.
    std::fill(std::begin(m_tapped), std::end(m_tapped), false);
    // Without the focus the states stay, so that nothing is dispatched; keys let go meanwhile
    // read as up in the first frame with the focus back.
    if (!m_device->IsFocused()) {
        // Clearing the wheel keeps an old delta from being sent again.
        m_wheelDelta = 0;
        return;
    }
    m_device->ReadKeyboard(m_currentKeys);
    m_device->ReadButtons(m_currentButtons);
    // A press let go since the last frame reads as up from here on: a tap is read whole in
    // this frame, its press and its release both sent now.
    for (int button = 0; button < 3; ++button) {
        // kLetGo marks a press that was released between two reads. If the button was up last
        // frame, m_tapped is set and the state is cleared, so this frame sends both down and up.
        // If it was already down, m_tapped stays false and the cleared state reads as an ordinary
        // release.
        if (!(m_currentButtons[button] & Platform::InputDevice::kLetGo)) continue;
        m_tapped[button] = !(m_previousButtons[button] & kDown);
        m_currentButtons[button] = 0;
    }
    m_wheelDelta = m_device->TakeWheelDelta();
    m_currentPosition = GetCursorPosition();
}

Point InputManager::GetCursorPosition() const {
    Point client;
    if (m_device) m_device->GetPointer(client.x, client.y);
    const Drawing::DirectXGraphics* graphics = FullScreenGraphics();
    if (!graphics) return client;
    const Drawing::Screen::Placement placement = FullScreenPlacement(*graphics);
    // The ratio of game width to placed width undoes the screen's scale, and the same factor
    // serves for y. For example, a 1024-wide game placed 1440 wide from x 240 maps client x 960 to
    // (960−240)·1024/1440 = 512.
    const float inverse =
        static_cast<float>(graphics->GetGameWidth()) / static_cast<float>(placement.width);
    return {static_cast<std::int32_t>(static_cast<float>(client.x - placement.left) * inverse),
            static_cast<std::int32_t>(static_cast<float>(client.y - placement.top) * inverse)};
}

void InputManager::SetCursorPosition(const Point& position) {
    if (!m_device) return;
    const Drawing::DirectXGraphics* graphics = FullScreenGraphics();
    if (!graphics) {
        m_device->WarpPointer(position.x, position.y);
        return;
    }
    const Drawing::Screen::Placement placement = FullScreenPlacement(*graphics);
    // The inverse of GetCursorPosition's mapping: with the placement above, game x 512 goes back
    // to 512·1440/1024 + 240 = 960.
    const float scale =
        static_cast<float>(placement.width) / static_cast<float>(graphics->GetGameWidth());
    m_device->WarpPointer(static_cast<int>(scale * static_cast<float>(position.x) +
                                           static_cast<float>(placement.left)),
                          static_cast<int>(scale * static_cast<float>(position.y) +
                                           static_cast<float>(placement.top)));
}

template <typename Listener, typename Call>
void InputManager::Dispatch(std::vector<Listener*>& listeners, Call call) {
    // The depth lets a dispatch started from inside a listener call be told apart from the
    // outermost one.
    ++m_dispatchDepth;
    // By index and re-reading the size: a listener may append listeners while it is called.
    for (std::size_t i = 0; i < listeners.size(); ++i)
        if (Listener* listener = listeners[i]) call(*listener);
    // Blanks left by removals are erased from both lists only at the outermost end, when no loop
    // holds an index into them.
    if (--m_dispatchDepth == 0) {
        std::erase(m_mouseListeners, nullptr);
        std::erase(m_keyboardListeners, nullptr);
    }
}

void InputManager::DispatchKeys() {
    // All 256 key codes are checked each frame, so key events go out in code order.
    for (int key = 0; key < 256; ++key) {
        const std::uint8_t before = m_previousKeys[key], now = m_currentKeys[key];
        if (Pressed(before, now)) {
            Dispatch(m_keyboardListeners, [key](IKeyboardListener& l) { l.OnKeyDown(key); });
        } else if (Released(before, now)) {
            Dispatch(m_keyboardListeners, [key](IKeyboardListener& l) { l.OnKeyUp(key); });
            // The capture runs on F10's release, after the listeners have had the key-up.
            if (key == kKeyF10 && DebugWindowOn()) CaptureScreen();
        }
    }
}

void InputManager::DispatchMouse() {
    const Point position = m_currentPosition;
    // send takes a member pointer, so one helper can call any of the position events.
    const auto send = [this](void (IMouseListener::*event)(const Point&), const Point& at) {
        Dispatch(m_mouseListeners, [&](IMouseListener& l) { (l.*event)(at); });
    };
    const auto pressed = [this](int button) {
        // A tap counts as both pressed and released in the same frame.
        return m_tapped[button] || Pressed(m_previousButtons[button], m_currentButtons[button]);
    };
    const auto released = [this](int button) {
        return m_tapped[button] || Released(m_previousButtons[button], m_currentButtons[button]);
    };
    // Down is sent before up, so a tap reaches listeners in the order it happened.
    if (pressed(kLeft)) send(&IMouseListener::OnLeftButtonDown, position);
    if (released(kLeft)) send(&IMouseListener::OnLeftButtonUp, position);
    if (pressed(kRight)) send(&IMouseListener::OnRightButtonDown, position);
    if (released(kRight)) send(&IMouseListener::OnRightButtonUp, position);
    // Movement is sent after the buttons, with the same position.
    if (m_currentPosition != m_previousPosition) send(&IMouseListener::OnMouseMove, position);
    if (m_wheelDelta != 0) {
        const int delta = m_wheelDelta;
        Dispatch(m_mouseListeners, [delta](IMouseListener& l) { l.OnWheel(delta); });
    }
}

void InputManager::CaptureScreen() {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!files || !boards) return;
    // Captures go into "Capture\" beside the module, and the folder is created when it is missing.
    const std::string folder = files->GetPath(IO::FileManager::Module) + "Capture\\";
    const std::optional<std::string> nativeFolder = Platform::ToNativePath(folder);
    if (!nativeFolder || !Platform::CreateFolders(*nativeFolder)) {
        Debug::DebugManager::Log("InputManager: cannot create the capture folder.(" + folder +
                                 ")\n");
        return;
    }
    const std::string path = folder + CaptureFileName();
    // The back-buffer board is made for this capture only and is deleted at the end.
    Drawing::TextureBoard* board = boards->CreateBackBufferBoard(1);
    if (!board) return;
    Platform::GpuTexture* texture = board->GetD3DTexture();
    // The texture stays locked while the PNG is written from its rows, which lie pitch bytes
    // apart, and it is unlocked whether or not the save worked.
    const Platform::GpuTexture::LockedRect locked = texture->Lock();
    const std::optional<std::string> native = Platform::ToNativePath(path);
    if (!native || !Platform::SavePng(*native, locked.bits, texture->GetWidth(),
                                      texture->GetHeight(), locked.pitch))
        Debug::DebugManager::Log("InputManager: capture save failed.(" + path + ")\n");
    texture->Unlock();
    boards->DeleteBoard(board);
}

void InputManager::AddMouseListener(IMouseListener* listener) {
    // Null and duplicate listeners are ignored, so each listener is called once per event.
    if (listener && std::find(m_mouseListeners.begin(), m_mouseListeners.end(), listener) ==
                        m_mouseListeners.end())
        m_mouseListeners.push_back(listener);
}

void InputManager::AddKeyboardListener(IKeyboardListener* listener) {
    if (listener && std::find(m_keyboardListeners.begin(), m_keyboardListeners.end(), listener) ==
                        m_keyboardListeners.end())
        m_keyboardListeners.push_back(listener);
}

void InputManager::RemoveMouseListener(IMouseListener* listener) {
    // During a dispatch the entry is blanked rather than erased, so the running index loop neither
    // skips nor repeats a listener; Dispatch passes over blanks.
    if (m_dispatchDepth > 0)
        std::replace(m_mouseListeners.begin(), m_mouseListeners.end(), listener,
                     static_cast<IMouseListener*>(nullptr));
    else
        std::erase(m_mouseListeners, listener);
}

void InputManager::RemoveKeyboardListener(IKeyboardListener* listener) {
    // The same rule applies to keyboard listeners.
    if (m_dispatchDepth > 0)
        std::replace(m_keyboardListeners.begin(), m_keyboardListeners.end(), listener,
                     static_cast<IKeyboardListener*>(nullptr));
    else
        std::erase(m_keyboardListeners, listener);
}

}  // namespace Input
