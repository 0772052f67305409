/*
 * Holds the GPU device and the Screen for the game window, picks windowed or full-screen
 * back-buffer parameters, resets the device and copies the screen target into a texture. Changed
 * parameters are announced through the optional m_parametersChanged callback; FollowWindowSize
 * only reports a change and leaves applying it to ResetDevice. Failures are written to the debug
 * log.
 */
#include "drawing/DirectXGraphics.h"

#include "debug/DebugManager.h"
#include "drawing/Screen.h"
#include "platform/window.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace Drawing {

// Ok and Failed have no label of their own and get the generic text; each text ends in a newline.
std::string DescribeFailure(Platform::GpuResult result) {
    switch (result) {
        case Platform::GpuResult::InvalidCall:
            return "(D3DERR_INVALIDCALL)\n";
        case Platform::GpuResult::OutOfVideoMemory:
            return "(D3DERR_OUTOFVIDEOMEMORY)\n";
        case Platform::GpuResult::OutOfMemory:
            return "(E_OUTOFMEMORY)\n";
        case Platform::GpuResult::Ok:
        case Platform::GpuResult::Failed:
            break;
    }
    return "(not D3D_OK)\n";
}

DirectXGraphics::DirectXGraphics() = default;

DirectXGraphics::~DirectXGraphics() { Release(); }

int DirectXGraphics::Initialize(Platform::Window* focusWindow, int gameWidth, int gameHeight) {
    // The game size is stored before the window check, so it is kept even when this returns 0.
    m_gameWidth = gameWidth;
    m_gameHeight = gameHeight;
    m_window = focusWindow;
    if (!m_window) return 0;
    m_parameters = {gameWidth, gameHeight, true};
    m_backBufferWidth = gameWidth;
    m_backBufferHeight = gameHeight;
    m_device = Platform::GpuDevice::Create(*m_window, m_parameters);
    if (!m_device) {
        Debug::DebugManager::Log("DirectXGraphics: create device failed.\n");
        return 0;
    }
    m_screen = std::make_unique<Screen>();
    // The Screen needs the device, so it is made only after device creation succeeds.
    m_screen->Create(m_device.get());
    return 1;
}

bool DirectXGraphics::IsFullScreenOptionOn() {
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    return preference && preference->fullscreen != 0;
}

void DirectXGraphics::ParametersChanged() {
    if (m_parametersChanged) m_parametersChanged();
}

void DirectXGraphics::SetWindowedParameters() {
    m_parameters = {m_gameWidth, m_gameHeight, true};
    m_backBufferWidth = m_gameWidth;
    m_backBufferHeight = m_gameHeight;
    ParametersChanged();
}

int DirectXGraphics::SetFullScreenParameters() {
    const Platform::DisplaySize desktop =
        m_window ? Platform::GetDesktopSize(*m_window) : Platform::DisplaySize{};
    // The desktop must be at least the game size; without a window the size is zero, which also
    // falls back. Example: a 1280x720 desktop and a 1280x960 game stay windowed and return 0.
    if (desktop.width < m_gameWidth || desktop.height < m_gameHeight || desktop.width <= 0 ||
        desktop.height <= 0) {
        Debug::DebugManager::Log(Utility::Utf8ToString("フルスクリーン化できません"));
        SetWindowedParameters();
        return 0;
    }
    // In full screen the back buffer takes the desktop size, not the game size.
    m_parameters = {desktop.width, desktop.height, false};
    m_backBufferWidth = desktop.width;
    m_backBufferHeight = desktop.height;
    ParametersChanged();
    return 1;
}

int DirectXGraphics::ResetDevice() {
    if (!m_device || !m_screen) return 0;
    // The screen target is the only resource that lives on the GPU alone; textures keep
    // their CPU copies and upload again by themselves.
    m_screen->ReleaseRenderTarget();
    // The preference is read on each reset; the full-screen result is not checked because that
    // function falls back to windowed parameters itself.
    if (IsFullScreenOptionOn())
        SetFullScreenParameters();
    else
        SetWindowedParameters();
    // A GL device is never lost; a reset fails only when the back buffer cannot be made,
    // and the next frame tries again.
    if (m_device->Reset(m_parameters) != Platform::GpuResult::Ok ||
        (!m_parameters.windowed && TakeWindowSize() == 0)) {
        Debug::DebugManager::Log("reset:other result\n");
        return 0;
    }
    // The screen target is made again last, after the back buffer exists, and its result is what
    // this returns.
    return m_screen->CreateRenderTarget(m_device.get());
}

int DirectXGraphics::TakeWindowSize() {
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    // A zero client size, or one equal to the back buffer, counts as success without another
    // reset.
    if (width <= 0 || height <= 0 || (width == m_backBufferWidth && height == m_backBufferHeight))
        return 1;
    m_parameters = {width, height, false};
    m_backBufferWidth = width;
    m_backBufferHeight = height;
    return m_device->Reset(m_parameters) == Platform::GpuResult::Ok ? 1 : 0;
}

void DirectXGraphics::FollowWindowSize() {
    // Acts only when the device runs with non-windowed parameters.
    if (!m_window || !m_device || m_device->GetParameters().windowed) return;
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    if (width > 0 && height > 0 && (width != m_backBufferWidth || height != m_backBufferHeight))
        ParametersChanged();
}

std::shared_ptr<Platform::GpuTexture> DirectXGraphics::CaptureBackBuffer(int withAlpha) {
    if (!m_device || !m_screen) return nullptr;
    Platform::GpuTexture* target = m_screen->GetRenderTarget();
    // Only a target of exactly the game size is copied; any other size returns null.
    if (!target || target->GetWidth() != m_gameWidth || target->GetHeight() != m_gameHeight)
        return nullptr;
    Platform::GpuResult result = Platform::GpuResult::Ok;
    std::shared_ptr<Platform::GpuTexture> copy = m_device->CreateTexture(
        m_gameWidth, m_gameHeight,
        withAlpha == 1 ? Platform::TextureFormat::A8R8G8B8 : Platform::TextureFormat::X8R8G8B8,
        result);
    if (!copy) return nullptr;
    const Platform::GpuTexture::LockedRect locked = copy->Lock();
    const bool read = m_device->ReadPixels(target, locked.bits, locked.pitch);
    // The target's alpha holds whatever blending left there; a copy is always opaque.
    for (int y = 0; read && y < m_gameHeight; ++y) {
        std::uint8_t* row = locked.bits + static_cast<std::ptrdiff_t>(y) * locked.pitch;
        for (int x = 0; x < m_gameWidth; ++x) row[x * 4 + 3] = 0xFF;
    }
    copy->Unlock();
    return read ? copy : nullptr;
}

void DirectXGraphics::Release() {
    // The Screen's resources go before the device that made them.
    m_screen.reset();
    m_device.reset();
}

}  // namespace Drawing
