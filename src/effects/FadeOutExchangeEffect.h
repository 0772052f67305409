// The slow black-out main: the frozen frame fades to black over 52 updates, the black holds
// while the scenario rebuilds the scene, and fades away over the new scene in 52 more.
#pragma once

#include "effects/ExchangeMainEffect.h"

namespace Effects {

class FadeOutExchangeEffect : public ExchangeMainEffect {
public:
    // ゆっくり暗転エフェクト
    static constexpr const char* kScriptName =
        "\x82\xe4\x82\xc1\x82\xad\x82\xe8\x88\xc3\x93\x5d\x83\x47\x83\x74\x83\x46\x83\x4e\x83\x67";
    static constexpr const char* kCoverName = "FadeOutBlackBoard";
    static constexpr std::int32_t kStep = 5;

    FadeOutExchangeEffect() { m_step = kStep; }

    // The snapshot and a black game-size quad; the black, then the snapshot, on the top layer.
    void Initialize() override;
    void Update() override;
    // Asked while still covering, the reveal follows the cover at once.
    void RequestEnd() override;

private:
    // Lowers the opacity by the step; true once it went below 0 (it is then 0).
    bool FadeStep(Objects::BoardObject& object) const;
};

}  // namespace Effects
