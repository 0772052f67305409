// The fogs: ten large pieces of one picture drifting right across the screen, each drawn at
// twice its size and wrapping back to the left once it has passed the right edge.
//
//   "夢世界"  DreamFogEffect  a white dream fog, slow
//   "黒い霧"  FogEffect       a black fog over the screen darkened by half
//   "砂煙"    SandFogEffect   a low sand fog; "off" makes the running one fade and end
//
// Random numbers come from Utility::Random, two per piece (speed, then x). All stand on
// layer 2 and stay until cleared, except a sand fog that was switched off.
#pragma once

#include <vector>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

struct FogPiece {
    Objects::BoardPtr board;
    int x = 0;  // the board's top-left corner
    int y = 0;
    float speed = 0.0f;
};

// Builds, moves, draws and releases the pieces.
class FogPieceEffect : public Effect {
public:
    static constexpr int kPieceCount = 10;
    static constexpr int kWrapAfter = 1535;  // a piece beyond this goes back to kWrapTo
    static constexpr int kWrapTo = -1024;

    void Finalize() override;
    void Update() override { StepPieces(); }
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 2; }

    std::vector<FogPiece> m_pieces;

protected:
    struct Look {
        const char* image;  // UTF-8, under "Effect\"
        int width;          // the board's size; drawn at twice that
        int height;
        int speedBase;  // speed = Random() % 2 + speedBase (+ 0.5 when halfSpeed)
        bool halfSpeed;
    };
    // Makes the pieces; `y` gives piece i its row. Stops at the first missing picture, the
    // effect then given up.
    void BuildPieces(const Look& look, int (*y)(int i));
    // Each piece right by its whole speed plus 1, wrapping past the right edge.
    void StepPieces();
};

class DreamFogEffect : public FogPieceEffect {
public:
    void Initialize() override;
};

class FogEffect : public FogPieceEffect {
public:
    void Initialize() override;
    void Finalize() override;
    void Draw() override;

    Objects::BoardPtr m_dark;  // half-black over the whole game area, under the pieces
};

class SandFogEffect : public FogPieceEffect {
public:
    static constexpr int kFadeStep = 5;

    void Initialize() override;
    void Update() override;
    bool IsFinished() override { return m_finished; }
    // A fog that is fading out is not kept with a save: its "off" has been played already.
    bool IsSwitchedOff() const override { return m_fading; }

    bool m_finished = false;
    bool m_fading = false;
};

}  // namespace Effects
