// One 60 Hz frame of a movie as the engine's movie scene draws it: the frame texture's board
// drawn through the camera into the render target, the target shown, the window's events
// taken, and the thread held until the next frame is due.
#pragma once

#include <chrono>
#include <mutex>
#include <thread>

#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
#include "platform/window.h"

namespace Bench {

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
