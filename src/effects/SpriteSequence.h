// A list of timed sprite parts played together, with a drift and a fade that act on the
// whole list: the building block of the sword, blood, grille, lightning, crow and affection
// effects. Updated once per effect update; parts draw in list order, later ones on top.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/SpriteSequencePart.h"

namespace Effects {

class SpriteSequence {
public:
    // Gives the part's board the blend mode and the flips set so far, then appends the part.
    // Flags set later do not reach parts already added.
    void Add(std::unique_ptr<SpriteSequencePart> part);
    // One update of every unfinished part: drift, fade, then its own wait or run step.
    void Update();
    // Draws the running parts without a parent transform.
    void Draw() const;
    // True when every part is done; an empty sequence is finished.
    bool IsFinished() const;
    // Gives every board back and empties the list.
    void Release();

    // Appends the pictures of the parts without a board that `missing` does not hold yet.
    void AddMissingImages(std::vector<std::string>& missing) const;
    // True when some part has its board.
    bool HasBoard() const;
    const std::vector<std::unique_ptr<SpriteSequencePart>>& GetParts() const { return m_parts; }

    int m_blendMode = 0;  // as Drawing::TextureBoard::m_blendMode
    int m_flipVertical = 0;
    int m_flipHorizontal = 0;
    float m_velocityX = 0.0f;  // pixels per update, counted from the first update
    float m_velocityY = 0.0f;
    float m_alphaDrift = 0.0f;  // added to every unfinished part's alpha, waiting ones too
    std::uint32_t m_frame = 0;  // completed updates

private:
    std::vector<std::unique_ptr<SpriteSequencePart>> m_parts;
};

}  // namespace Effects
