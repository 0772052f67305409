// Base of the effects that play sprite sequences on the upper effect layer (16): the sword,
// blood, grille and lightning sequences, the crow and the affection emblems. Each member
// builds its sequences once in Build; updating, drawing, the finished test and the release
// are shared.
//
// A part whose picture cannot be loaded is skipped wherever its board would be placed, drawn
// or released, and the other parts play their course (one log line per missing picture). An
// effect none of whose pictures loaded gives up at once, so it is removed before it is ever
// drawn and never saved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/SpriteSequence.h"

namespace Effects {

class SpriteSequenceEffect : public Effect {
public:
    // Builds the sequences, then tells the missing pictures (giving up when none loaded).
    void Initialize() final;
    // Releases every sequence and empties the list.
    void Finalize() override;
    void Update() override;
    void Draw() override;
    // True when every part of every sequence is done (no sequences: true).
    bool IsFinished() override;
    int GetLayer() override { return 16; }

    const std::vector<std::unique_ptr<SpriteSequence>>& GetSequences() const { return m_sequences; }
    // Appends the pictures that could not be loaded and `missing` does not hold yet.
    void AddMissingImages(std::vector<std::string>& missing) const;
    // True when some part of some sequence has its board.
    bool HasBoard() const;

protected:
    // Makes every sequence and part of the effect from its position and argument.
    virtual void Build() = 0;
    // Appends a new sequence with the blend mode (drawn after those before it).
    SpriteSequence& AddSequence(int blendMode);

private:
    std::vector<std::unique_ptr<SpriteSequence>> m_sequences;
};

}  // namespace Effects
