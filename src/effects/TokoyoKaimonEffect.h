// "常世開門": the gate to the other world opens as an alpha-mode movie ("tokoya" in the movie
// folder), then stays as two still pictures, the second breathing slowly in opacity. With the
// argument "nomovie" the stills show from the first frame. Layer 2; stays until cleared.
//
// The movie board is held by value and touched only on the main thread; its frames arrive on
// the movie's streaming thread under the board's own lock.
#pragma once

#include "effects/Effect.h"
#include "objects/BoardPtr.h"
#include "objects/MovieBoard.h"

namespace Effects {

class TokoyoKaimonEffect : public Effect {
public:
    static constexpr int kTop = 50;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 2; }

    Objects::MovieBoard m_movie;
    Objects::BoardPtr m_still1;
    Objects::BoardPtr m_still2;
    bool m_movieDone = false;
    int m_counter = 0;
};

}  // namespace Effects
