// Ownership of a texture board by an object: the board goes back to the board manager when
// the owner lets go of it, whichever way the owner dies (Finalize or plain deletion).
#pragma once

#include <memory>

namespace Drawing {
class TextureBoard;
}

namespace Objects {

struct BoardDeleter {
    // Nothing once the manager is gone: it deleted every board it held.
    void operator()(Drawing::TextureBoard* board) const;
};

using BoardPtr = std::unique_ptr<Drawing::TextureBoard, BoardDeleter>;

}  // namespace Objects
