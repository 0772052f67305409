// The two coloured transition mains: a game-size plain quad of one opaque colour over the
// snapshot. The fade-in shows the colour at once and fades it away to the frozen frame; the
// fade-out fades the colour in over the frozen frame, holds it over the scene while the
// scenario rebuilds it, and fades it away over the new scene.
#pragma once

#include <cstdint>
#include <string>

#include "effects/ExchangeMainEffect.h"

namespace Effects {

class ColorExchangeEffect : public ExchangeMainEffect {
public:
    static constexpr std::int32_t kStep = 10;

    ColorExchangeEffect() { m_step = kStep; }

    // The snapshot, the colour from the argument, the cover; the snapshot then the cover on
    // the top layer.
    void Initialize() override;

    // 0xFF000000 with the low 24 bits of the text read as a hexadecimal number; opaque black
    // when nothing can be read.
    static std::uint32_t ParseColor(const std::string& text);

    std::string m_colorText;

protected:
    virtual int InitialCoverOpacity() const = 0;
    // Lowers the cover's opacity by the step; true once it reached 0.
    bool FadeCoverOut(Objects::BoardObject& cover) const;
};

class ColorFadeInExchangeEffect : public ColorExchangeEffect {
public:
    // 色つきフェードインエフェクト
    static constexpr const char* kScriptName =
        "\x90\x46\x82\xc2\x82\xab\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x43\x83\x93\x83\x47\x83\x74"
        "\x83\x46\x83\x4e\x83\x67";

    // The colour fades away in 26 updates; the frozen frame then stays until the end.
    void Update() override;
    void RequestEnd() override { m_finished = 1; }

protected:
    int InitialCoverOpacity() const override { return 255; }
};

class ColorFadeOutExchangeEffect : public ColorExchangeEffect {
public:
    // 色つきフェードアウトエフェクト
    static constexpr const char* kScriptName =
        "\x90\x46\x82\xc2\x82\xab\x83\x74\x83\x46\x81\x5b\x83\x68\x83\x41\x83\x45\x83\x67\x83\x47"
        "\x83\x74\x83\x46\x83\x4e\x83\x67";

    // 26 updates to cover, then the snapshot goes and the colour holds; once the end asks,
    // 26 updates to reveal.
    void Update() override;
    void RequestEnd() override;

protected:
    int InitialCoverOpacity() const override { return 0; }
};

}  // namespace Effects
