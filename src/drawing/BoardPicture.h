// Boards that stay the same over a picture that stays the same, laid as one picture: after
// the boards are drawn, the whole render target is copied into a picture of its own; while
// the target is given the same draws beneath the boards and the boards would draw the same,
// those draws are dropped and the picture is laid instead, pixel for pixel what they give.
// A held blur's eight full-screen copies and the image under them then cost one quad.
//
// The picture holds what lies beneath too, so it is only right while nothing beneath
// changes: the device's record of what the target was given since its clear (every draw
// with its state and the version of the texture it reads) tells that exactly, and the
// boards' own part is compared too (texture and its version, placed quad, blend mode, and
// the camera). A picture is taken once what lies beneath has stayed the same for a frame, so
// a scene that changes under the boards every frame costs no copies; the boards are then
// drawn one by one, as without the picture. Main thread, inside a frame's drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "drawing/Matrix.h"
#include "platform/gpu.h"

namespace Drawing {

class TextureBoard;

class BoardPicture {
public:
    // Draws the boards (in order, without a parent transform) over what the current target
    // holds, or lays the picture of both when it is up to date.
    void Draw(std::span<TextureBoard* const> boards);
    // Frees the picture.
    void Release();
    // How many times a picture was taken; for tests and measurements.
    int GetTakenCount() const { return m_taken; }

private:
    // What the boards draw, as far as the picture depends on it.
    struct Source {
        Platform::GpuTexture* texture;
        std::uint64_t version;
        int blendMode;
        Platform::Quad quad;  // placed in the scene
    };
    struct Boards {
        Matrix view;
        Matrix projection;
        Platform::Viewport viewport;
        std::vector<Source> sources;
    };

    // False when a board reads a render target, whose contents have no version.
    static bool Describe(const Platform::GpuDevice& device, std::span<TextureBoard* const> boards,
                         Boards& described);
    static bool Same(const Boards& a, const Boards& b);
    // Copies the whole target into the picture; false when no picture can be made.
    bool Take(Platform::GpuDevice& device, Platform::GpuTexture& target);
    // Draws `source` over the whole current target, texel for pixel.
    static void Cover(Platform::GpuDevice& device, Platform::GpuTexture& source,
                      Platform::GpuTexture& target);

    std::shared_ptr<Platform::GpuTexture> m_picture;
    std::optional<Platform::GpuRecord> m_beneath;  // what lies under the picture's boards
    Boards m_boards;                               // what the picture's boards drew
    std::optional<Platform::GpuRecord> m_last;     // what lay beneath in the last frame
    Boards m_current;
    int m_taken = 0;
};

}  // namespace Drawing
