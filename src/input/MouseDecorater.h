// The mouse pointer the player sees: the system cursor, or (option "designcursor") one of
// three images drawn by the engine at the pointer as the last thing of every frame.
//
// Controls ask for a kind each frame (the hand over clickable things, the text beam over text
// entry, the arrow when the pointer leaves them); within a frame the hand or the text beam
// wins over the arrow. Update starts the next frame with the arrow. Main thread only.
#pragma once

#include <vector>

#include "objects/BoardPtr.h"
#include "utility/Singleton.h"

namespace Drawing {
class TextureBoard;
}

namespace Input {

class MouseDecorater : public Utility::Singleton<MouseDecorater> {
public:
    enum Kind { Arrow = 0, Hand = 1, IBeam = 2 };

    MouseDecorater() = default;
    ~MouseDecorater() override;

    // Loads the arrow, hand and text-beam images (SystemSetting.cursorArrow, cursorHand,
    // cursorIBeam under the texture folder's "UI\"). An image that fails is logged by the
    // board manager and draws nothing.
    bool Initialize();
    // Asks for a kind for the rest of the frame; kinds outside 0..2 are ignored.
    void SetCursorKind(int kind);
    // SetCursorKind on the service when it exists (controls run without it in tools and tests).
    static void Request(int kind);
    // Once per frame after the scene's update: back to the arrow, images to the pointer, the
    // system cursor shown or hidden.
    void Update();
    // Draws the current image, if any, in back-buffer pixels.
    void Draw();
    void Clear();

    int GetCursorKind() const { return m_kind; }
    // Null while the system cursor is used.
    Drawing::TextureBoard* GetCurrentImage() const { return m_currentImage; }

private:
    int m_kind = Arrow;
    std::vector<Objects::BoardPtr> m_images;  // arrow, hand, text beam; entries may be null
    Drawing::TextureBoard* m_currentImage = nullptr;
};

}  // namespace Input
