// The graphics device of the game window and everything that ties the game picture to the
// screen: presentation parameters for windowed and full-screen play, the back-buffer size,
// the fixed game size, and the screen target every frame is drawn into.
//
// Scenes and objects always draw in game coordinates; only the screen target's final copy
// knows how large the back buffer is. Changing between windowed and full screen only changes
// the parameters and tells the scene manager (its device-ready flag); the scene manager's
// next frame calls ResetDevice, which applies them and draws nothing. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/gpu.h"
#include "utility/Singleton.h"

namespace Platform {
class Window;
}

namespace Drawing {

class Screen;

// "(D3DERR_INVALIDCALL)\n" and its siblings: the tail of the creation failure lines.
std::string DescribeFailure(Platform::GpuResult result);

class DirectXGraphics : public Utility::Singleton<DirectXGraphics> {
public:
    DirectXGraphics();
    ~DirectXGraphics() override;

    // 1 when the device was created for `focusWindow` (windowed, back buffer of the game size)
    // and the screen target made; 0 otherwise, with a line in the debug log.
    int Initialize(Platform::Window* focusWindow, int gameWidth, int gameHeight);
    void SetWindowedParameters();
    // 0, with "フルスクリーン化できません" logged and windowed parameters, when the desktop is
    // smaller than the game.
    int SetFullScreenParameters();
    // Applies the parameters of the player's full-screen option; 1 once the screen's render
    // target exists again. Full screen is the window system's to grant (without a window
    // manager the window keeps its size): the back buffer takes the size the window got.
    int ResetDevice();
    // In full screen, once a frame: when the window's size is no longer the back buffer's (a
    // window manager granted full screen a moment later, or resized the window), the
    // parameters change, so that the next draw resets the device to it.
    void FollowWindowSize();
    // A new managed texture holding the current game picture, alpha bytes 255; A8R8G8B8 when
    // `withAlpha` is 1, X8R8G8B8 otherwise. Null without a device or screen target.
    std::shared_ptr<Platform::GpuTexture> CaptureBackBuffer(int withAlpha);
    void Release();

    Platform::GpuDevice* GetDevice() const { return m_device.get(); }
    int GetGameWidth() const { return m_gameWidth; }
    int GetGameHeight() const { return m_gameHeight; }
    int GetBackBufferWidth() const { return m_backBufferWidth; }
    int GetBackBufferHeight() const { return m_backBufferHeight; }
    bool IsWindowed() const { return m_parameters.windowed; }
    Screen* GetScreen() const { return m_screen.get(); }

    // The player's option "fullscreen" (off without player options), which ResetDevice
    // applies and the screen target's copy follows.
    static bool IsFullScreenOptionOn();
    // Called whenever the parameters change: the scene manager clears its device-ready flag.
    void SetParametersChangedHandler(std::function<void()> handler) {
        m_parametersChanged = std::move(handler);
    }

private:
    void ParametersChanged();
    // The window's real client size as the full-screen back buffer; 0 when the device could
    // not be reset to it.
    int TakeWindowSize();

    Platform::Window* m_window = nullptr;
    std::unique_ptr<Platform::GpuDevice> m_device;
    Platform::GpuDevice::PresentParameters m_parameters;
    int m_backBufferWidth = 0;
    int m_backBufferHeight = 0;
    int m_gameWidth = 0;
    int m_gameHeight = 0;
    std::unique_ptr<Screen> m_screen;
    std::function<void()> m_parametersChanged;
};

}  // namespace Drawing
