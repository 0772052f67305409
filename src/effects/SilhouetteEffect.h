// "シルエット": three silhouette figures of one kind fade in one after the other (left, right,
// then centre) and stay until the effect is cleared. The argument names the kind: "猫兵士"
// (and any other text) cat soldiers, "兵士" soldiers, "狼" wolves, "村人" villagers; images in
// the texture folder's "Effect\シルエット\". Without an argument there are no figures, and a
// figure without its picture is not drawn; either way the effect logs a line and stays until
// it is cleared. Layer 16.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "effects/Effect.h"
#include "objects/BoardPtr.h"

namespace Effects {

struct SilhouetteFigure {
    enum State { kFadingIn = 1, kHolding = 4, kIdle = 5 };

    Objects::BoardPtr board;
    int x = 0;
    int y = 0;
    float rotation = 0;
    float scale = 1.0f;
    float opacity = 0;
    int counter = 0;
    int state = kIdle;
};

class SilhouetteEffect : public Effect {
public:
    enum Figure { kA, kB, kC };

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override { return false; }
    int GetLayer() override { return 16; }

    // 0 cat soldiers (also for an empty or unknown name), 1 soldiers, 2 wolves, 3 villagers.
    static int KindFromName(const std::string& name);

    std::array<std::unique_ptr<SilhouetteFigure>, 3> m_figures;  // A, B, C; each may be missing
    int m_kind = 0;

private:
    // Figure A or C fading in; reaching full opacity starts `next`.
    void FadeInAndPass(SilhouetteFigure& figure, SilhouetteFigure* next);
};

}  // namespace Effects
