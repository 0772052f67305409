// The switchable parts of a character picture (face, eyes, cheeks, mouth): named sets of
// frames cut from the character image, each set placed at one point of the picture. A part
// remembers the selected set and frame and whether it must be composed again, and blends its
// frame into the character's picture. The eyes blink by themselves; the cheeks compose only
// while shown. Main thread only, except the mouth's frame, see Objects::Character.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/Board.h"

namespace Platform {
class GpuTexture;
}

namespace Objects {

// One set: an expression or a cheek state.
class BodyParts {
public:
    virtual ~BodyParts() = default;

    std::string m_name;
    int m_x = 0;  // top-left of the frames in the character picture
    int m_y = 0;
    std::vector<std::unique_ptr<Board>> m_frames;  // rectangles in the character image
};

class CharacterBodyParts {
public:
    virtual ~CharacterBodyParts() = default;

    virtual void MarkDirty() { m_changed = 1; }
    virtual void Update() {}
    // Blends the selected frame from the character image onto the picture. A frame that does
    // not lie wholly inside both textures is logged ("UVが不正です。") and skipped; either way
    // the part counts as composed. Nothing at all (changed kept) without a selected frame.
    virtual void Compose(Platform::GpuTexture& source, Platform::GpuTexture& destination);

    // The selected set, or null when the selection is outside the sets.
    BodyParts* GetSelectedSet() const;
    // Selects a set at frame 0, marked changed; false, nothing changed, outside the sets.
    bool Select(int set);

    std::vector<std::unique_ptr<BodyParts>> m_sets;
    int m_selectedSet = 0;
    int m_frame = 0;
    int m_changed = 1;
};

class CharacterEyes : public CharacterBodyParts {
public:
    // The blink: a random pause of 15 to 614 updates, then every frame of the set and back to
    // the first, one step every second update.
    void Update() override;
    // Back to frame 0 with a new pause to come, marked changed.
    void Reset(int blinking);

    int m_blinking = 0;
    int m_blinkTimer = 0;
};

class CharacterCheeks : public CharacterBodyParts {
public:
    void Compose(Platform::GpuTexture& source, Platform::GpuTexture& destination) override;

    int m_shown = 0;
};

}  // namespace Objects
