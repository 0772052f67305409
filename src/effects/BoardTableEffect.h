// Base of the effects that play a fixed table of cuts on the upper effect layer (16): the
// three sword strokes and the smoke. Each member builds its cuts in Build and steps them once
// per frame; drawing, the finished test and the release are shared.
//
// A cut whose board cannot be made keeps its timing but shows nothing, and the other cuts
// play their course (one log line per missing picture). An effect none of whose boards could
// be made gives up at once, so it is removed before it is ever drawn and never saved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "effects/Effect.h"
#include "effects/EffectCut.h"

namespace Drawing {
class TextureBoard;
}

namespace Effects {

class BoardTableEffect : public Effect {
public:
    // Builds the cuts, then tells the missing boards (giving up when none was made).
    void Initialize() final;
    // Gives every board back and frees the cuts.
    void Finalize() override;
    // One step of every cut, in table order.
    void Update() override;
    // Every cut's board in table order, whatever its state (waiting and ended cuts are
    // transparent).
    void Draw() override;
    // True when every cut has ended (no cuts: true).
    bool IsFinished() override;
    int GetLayer() override { return 16; }

    const std::vector<std::unique_ptr<EffectCut>>& GetCuts() const { return m_cuts; }

protected:
    virtual void Build() = 0;
    virtual void Step(EffectCut& cut) = 0;
    // Appends a cut of a row: its board (null when it could not be made; `picture` then names
    // it in the log) placed at (x, y) at the scale, transparent, with the blend mode.
    void AddCut(Drawing::TextureBoard* board, const std::string& picture, int x, int y, float scale,
                int blendMode, int delay, int duration, int state);
    // Waiting (2) and showing (0) as the sword cuts step them: shown at `startOpacity` once
    // the delay has run out, ended once the duration has.
    static void StepShownCut(EffectCut& cut, int startOpacity);
    // One frame less to show; a cut with none left ends and turns transparent.
    static void CountDownDuration(EffectCut& cut);

private:
    std::vector<std::unique_ptr<EffectCut>> m_cuts;
    std::vector<std::string> m_missing;  // the pictures whose boards could not be made, once each
};

}  // namespace Effects
