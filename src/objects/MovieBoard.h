// A playing movie among the scene objects: a movie background behind the characters, the
// logo of the first scene, the movie of an effect. Its sound is always muted.
//
// Open makes the quad over the movie's frame texture at the object's position of that
// moment (moving the object later does not move the picture) and leaves the movie stopped:
// the owner sets m_loop and m_visible and runs it through m_renderer. With m_loop set, the
// movie goes back to its start whenever its stream ends. A movie that cannot be
// opened leaves the board without a quad: it draws nothing and reports a size of 0.
//
// The board owns the frame lock under which the movie's streaming thread writes each frame
// and under which Draw draws it. It draws only through Draw (never inside a layout).
// Finalize, and the destructor, stop the stream before the quad goes. Main thread only.
#pragma once

#include <string>

#include "drawing/MovieRenderer.h"
#include "objects/Object.h"

namespace Drawing {
class TextureBoard;
}

namespace Objects {

class MovieBoard : public Object {
public:
    MovieBoard() = default;
    ~MovieBoard() override;

    // The quad's size; 0 without one.
    int GetWidth() override;
    int GetHeight() override;
    void Initialize() override {}
    void Finalize() override;
    // Rewinds a looping movie whose stream ended.
    void Update() override;
    void DrawWith(const Drawing::Matrix*) override {}
    // The quad at the position Open gave it, under the frame lock.
    void Draw() override;

    // Opens the path (without extension) + ".dat", muted; an empty path does nothing.
    void Open(const std::string& path, int alphaMode);

    Drawing::TextureBoard* m_quad = nullptr;  // owned through the board manager
    Platform::FrameLock m_frameLock;
    Drawing::MovieRenderer m_renderer;  // after the lock: it is closed before the lock goes
    int m_loop = 0;

private:
    void Release();
};

}  // namespace Objects
