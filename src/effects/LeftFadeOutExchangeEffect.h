// The sweep from the left: a front 100 pixels wide with soft alpha moves right by 100 pixels
// per update, first through the snapshot's own texture, uncovering the cover image behind
// it, then, once the end asks, through the cover image, uncovering the new scene. The
// textures are rewritten on the processor.
#pragma once

#include <string>

#include "effects/ExchangeMainEffect.h"

namespace Drawing {
class TextureBoard;
}

namespace Effects {

class LeftFadeOutExchangeEffect : public ExchangeMainEffect {
public:
    // フェード左からエフェクト
    static constexpr const char* kScriptName =
        "\x83\x74\x83\x46\x81\x5b\x83\x68\x8d\xb6\x82\xa9\x82\xe7\x83\x47\x83\x74\x83\x46\x83\x4e"
        "\x83\x67";
    // Effect\画面転換\黒演出.png under the texture folder.
    static constexpr const char* kCoverImage =
        "Effect\\\x89\xe6\x96\xca\x93\x5d\x8a\xb7\\\x8d\x95\x89\x89\x8f\x6f.png";
    static constexpr const char* kCoverName = "LeftFadeOutBlackBoard";
    static constexpr int kFrontWidth = 100;

    // The snapshot and the cover image at its own size (an opaque black quad of the game
    // size when it cannot be loaded); the image, then the snapshot, on the top layer.
    void Initialize() override;
    // One sweep step on the snapshot (state 0) or on the cover (state 2).
    void Update() override;
    // The reveal starts at the next update, whatever the main was doing.
    void RequestEnd() override { m_handOverState = kRevealing; }

    // Sweeps the texture's alpha as far as the front, within the board's texture and the
    // game size; true once the whole of that is transparent (or there is no texture).
    static bool SweepStep(Drawing::TextureBoard* board, int position, int width, int height);

private:
    void MakePlainCover();
};

}  // namespace Effects
