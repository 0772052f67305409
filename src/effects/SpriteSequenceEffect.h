// Base of the effects that play sprite sequences on the upper effect layer (16): the sword,
// blood, grille and lightning sequences, the crow and the affection emblems. Each member
// builds its sequences once in Build; updating, drawing, the finished test and the release
// are shared.
//
// An effect one of whose pictures cannot be loaded gives up at once (one log line), so it is
// removed before it is ever drawn and never saved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/SpriteSequence.h"

namespace Effects {

class SpriteSequenceEffect : public Effect {
public:
    // Builds the sequences, then gives up when a picture is missing.
    void Initialize() final;
    // Releases every sequence and empties the list.
    void Finalize() override;
    void Update() override;
    void Draw() override;
    // True when every part of every sequence is done (no sequences: true).
    bool IsFinished() override;
    int GetLayer() override { return 16; }

    const std::vector<std::unique_ptr<SpriteSequence>>& GetSequences() const { return m_sequences; }
    // The first picture that could not be loaded; empty when every part has its board.
    std::string MissingImage() const;

protected:
    // Makes every sequence and part of the effect from its position and argument.
    virtual void Build() = 0;
    // Appends a new sequence with the blend mode (drawn after those before it).
    SpriteSequence& AddSequence(int blendMode);

private:
    std::vector<std::unique_ptr<SpriteSequence>> m_sequences;
};

}  // namespace Effects
