// Many boards of one picture in one device call: each board's quad is placed in the scene on
// the CPU and the quads go to the device together, so that a hundred strips of an image cost
// one draw instead of a hundred; a quad that continues the one before straight down, with the
// same colours and the next texel rows, lengthens it instead (strips that sway alike). The
// pixels are those of drawing the boards one after the other without a parent transform (the
// device keeps the order of the quads within a call).
#pragma once

#include <vector>

#include "platform/gpu.h"

namespace Drawing {

class TextureBoard;

class BoardBatch {
public:
    // Queues the board; a board of another texture or blend mode than those queued first
    // draws what is queued. Boards without a quad are skipped.
    void Add(TextureBoard& board);
    // Draws what is queued and empties the batch.
    void Draw();

private:
    std::vector<Platform::Quad> m_quads;
    Platform::GpuTexture* m_texture = nullptr;
    int m_blendMode = 0;
};

}  // namespace Drawing
