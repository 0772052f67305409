// The sword strokes played from fixed tables of additive cuts from "Effect/剣戟/": the
// thrusts ("突き"), the cut at a character ("斬戟") and the three slashes ("剣戟").
#pragma once

#include <cstddef>
#include <span>

#include "effects/BoardTableEffect.h"

namespace Effects {

class SwordTableEffect : public BoardTableEffect {
public:
    struct Row {
        const char* image;
        int x;
        int y;
        int delay;
        int duration;
        float scale;
    };

protected:
    explicit SwordTableEffect(int startOpacity) : m_startOpacity(startOpacity) {}
    void Step(EffectCut& cut) override;
    // One additive cut per row, hidden until its delay has run out; `offsetX` moves every row.
    void AddRows(std::span<const Row> rows, int offsetX);

private:
    const int m_startOpacity;
};

// Four thrusts, each a stab and a cut, at fixed places; shown at opacity 100.
class SwordAttackEffect : public SwordTableEffect {
public:
    SwordAttackEffect() : SwordTableEffect(100) {}

protected:
    void Build() override;
};

// Three cuts at the x anchor of the position layer less 512; shown at opacity 128.
class SwordCutEffect : public SwordTableEffect {
public:
    SwordCutEffect() : SwordTableEffect(128) {}

protected:
    void Build() override;
};

// Three slashes across the screen, each growing as it goes; shown at opacity 128.
class SwordEffect : public SwordTableEffect {
public:
    SwordEffect() : SwordTableEffect(128) {}

protected:
    void Build() override;
};

}  // namespace Effects
