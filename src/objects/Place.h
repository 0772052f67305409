// The caption that announces a change of location: a 328 x 60 plate cut from the interface
// sheet with the place's name on it. It fades in over 51 frames, holds for three seconds of
// wall-clock time and fades out over 51 frames; then it stays, transparent, until the next
// caption replaces it. The plate and the letters carry the opacity; the object's own opacity,
// position and offset are not used. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "objects/BoardPtr.h"
#include "objects/Object.h"
#include "objects/Text.h"

namespace Objects {

class Place : public Object {
public:
    static constexpr const char* kName = "__place__";
    enum State : std::int32_t { kIdle = 0, kHolding = 1, kFadingIn = 2, kFadingOut = 3 };
    static constexpr int kFadeStep = 5;
    static constexpr std::uint32_t kHoldMilliseconds = 3000;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawWith(const Drawing::Matrix* parent) override;
    void Draw() override { DrawWith(nullptr); }

    // Writes the name and starts the fade-in; an empty name shows nothing.
    void Show(const std::string& name);

    std::int32_t m_state = kIdle;
    BoardPtr m_plate;  // null when the sheet could not be loaded: the name shows alone
    Text m_caption;
    std::uint32_t m_holdStart = 0;  // millisecond clock when the fade-in ended
    std::int32_t m_alpha = 0;

private:
    void SetAlpha(int alpha);
};

}  // namespace Objects
