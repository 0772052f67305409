// A window with the engine's graphics device, and one 60 Hz frame of a movie drawn on it as
// the engine's movie scene draws it: the frame texture's board drawn through the camera into
// the render target, the target shown, the window's events taken, and the thread held until
// the next frame is due.
#pragma once

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include "debug/DebugManager.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
#include "platform/window.h"
#include "setting/SettingManager.h"

namespace Bench {

// The settings and debug managers the graphics device looks up, a hidden window of the given
// size and its graphics device.
struct MovieScreen {
    Setting::SettingManager settings;
    Debug::DebugManager debug;
    std::unique_ptr<Platform::Window> window;
    Drawing::DirectXGraphics graphics;

    // False, said on stderr, without a graphics device.
    bool Open(const char* title, int width, int height) {
        settings.m_systemSetting.window.size = {width, height};
        window = Platform::Window::Create(title, width, height);
        if (window && graphics.Initialize(window.get(), width, height) == 1) return true;
        std::fprintf(stderr, "no graphics device\n");
        return false;
    }
};

// `lock` is the one the movie's frame sink writes the texture under; `next` is when this
// frame is due and moves on to the next one.
inline void DrawMovieFrame(Drawing::DirectXGraphics& graphics, Drawing::Camera& camera,
                           std::mutex& lock, Drawing::TextureBoard& board,
                           std::chrono::steady_clock::time_point& next) {
    Platform::GpuDevice& device = *graphics.GetDevice();
    graphics.GetScreen()->BeginRenderTarget(&device);
    camera.Apply(device);
    {
        std::lock_guard held(lock);
        board.Draw(nullptr);
    }
    graphics.GetScreen()->EndRenderTarget(&device);
    graphics.GetScreen()->DrawRenderTarget(&device);
    device.Present();
    Platform::PumpEvents(0);
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
}

}  // namespace Bench
