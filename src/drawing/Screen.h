// The off-screen game picture: a render target of the game size into which every frame is
// drawn, and the quad that copies it onto the back buffer, 1:1 when windowed, fitted to the
// width and centred in full screen.
//
// The device is passed in by the caller; every operation does nothing (or fails) without one.
#pragma once

#include <memory>
#include <optional>

#include "platform/gpu.h"

namespace Drawing {

class Vertex;

class Screen {
public:
    // Where the game picture lands on the back buffer.
    struct Placement {
        int left;
        int top;
        int width;
        int height;
    };

    Screen();
    virtual ~Screen();

    // Makes the quad of the game size and the render target.
    void Create(Platform::GpuDevice* device);
    // 1 when the render target was made; failures are logged by code.
    int CreateRenderTarget(Platform::GpuDevice* device);
    void ReleaseRenderTarget();
    // Redirects drawing into the game picture and clears it to SystemSetting.backgroundColor.
    int BeginRenderTarget(Platform::GpuDevice* device);
    // Restores the render target that was current at BeginRenderTarget.
    void EndRenderTarget(Platform::GpuDevice* device);
    // Draws the game picture onto the current render target (the back buffer).
    void DrawRenderTarget(Platform::GpuDevice* device);

    Platform::GpuTexture* GetRenderTarget() const { return m_renderTarget.get(); }

    // Full screen scales by back-buffer width / game width and centres; a wider desktop than
    // the game's aspect loses rows at the top and bottom (a negative top).
    static Placement ComputePlacement(bool fullScreen, int backBufferWidth, int backBufferHeight,
                                      int gameWidth, int gameHeight);

private:
    std::shared_ptr<Platform::GpuTexture> m_renderTarget;
    std::unique_ptr<Vertex> m_quad;
    // The target to restore, held from begin to end (null inside is the back buffer).
    std::optional<Platform::GpuTexture*> m_savedTarget;
};

}  // namespace Drawing
