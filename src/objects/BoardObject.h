// A still image cut from an image file: the plain part of layouts, cursor images and the
// snapshot boards of scenes and effects.
#pragma once

#include <string>

#include "objects/Board.h"
#include "objects/BoardPtr.h"
#include "objects/Object.h"

namespace Objects {

class BoardObject : public Object {
public:
    // The board's size, not the quad's.
    int GetWidth() override { return m_board.width; }
    int GetHeight() override { return m_board.height; }
    // Makes the quad of the board's size from the image under the texture folder, showing
    // (u, v); a missing image leaves no quad (the board manager logs it).
    void Initialize() override;
    void DrawWith(const Drawing::Matrix* parent) override { DrawQuad(m_quad.get(), parent); }
    void Draw() override { DrawWith(nullptr); }

    std::string m_imageName;  // relative to the texture folder, e.g. "UI\" plus a file name
    Board m_board;
    BoardPtr m_quad;
};

}  // namespace Objects
