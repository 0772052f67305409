// The start and end effects of the four transitions. A start makes its main through the
// effect registry and places it on the top layer; an end finds the last main of its kind
// there and asks it to reveal the scene. Both finish with their main, whose removal they
// never outlive by more than a frame, and both keep the hand-over state 2: a scenario
// waiting on them goes on when the main clears the running transition.
#pragma once

#include <cstdint>

#include "effects/ColorFadeExchangeEffects.h"
#include "effects/ExchangeMainEffect.h"
#include "effects/FadeOutExchangeEffect.h"
#include "effects/LeftFadeOutExchangeEffect.h"

namespace Effects {

// What starts and ends share: the main they drive, which they do not own.
class ExchangeDriverEffect : public ExchangeEffect {
public:
    ExchangeDriverEffect() { m_handOverState = kRevealing; }

    // Finished once the main is, or once it is no longer on the top layer.
    void Update() override;
    void Draw() override {}
    bool IsFinished() override { return m_finished != 0; }

    std::int32_t m_finished = 0;

protected:
    // The main, while it still stands on the top layer of the current scene; null after.
    ExchangeMainEffect* LiveMain() const;
    // Drives `main` from now on when it is of the expected class.
    void Keep(Effects::Effect* main);
    // The script name of the main, and whether an effect is of its class.
    virtual const char* MainName() const = 0;
    virtual bool IsExpectedMain(const Effects::Effect& main) const = 0;

private:
    std::uint64_t m_main = 0;  // the main's serial; 0 without one
};

class ExchangeStartEffect : public ExchangeDriverEffect {
public:
    // Creates the main on the top layer; the effect command places the start after it.
    void Initialize() override;

protected:
    // The colour starts hand their argument to the main.
    virtual bool PassesArgument() const { return false; }
};

class ExchangeEndEffect : public ExchangeDriverEffect {
public:
    // Finds the main and asks it to reveal; finished at once without one.
    void Initialize() override;
};

template <typename Main>
class MainOf {
protected:
    static const char* Name() { return Main::kScriptName; }
    static bool Is(const Effects::Effect& main) { return dynamic_cast<const Main*>(&main); }
};

template <typename Main, bool kPassesArgument>
class StartOf : public ExchangeStartEffect, MainOf<Main> {
protected:
    const char* MainName() const override { return MainOf<Main>::Name(); }
    bool IsExpectedMain(const Effects::Effect& main) const override {
        return MainOf<Main>::Is(main);
    }
    bool PassesArgument() const override { return kPassesArgument; }
};

template <typename Main>
class EndOf : public ExchangeEndEffect, MainOf<Main> {
protected:
    const char* MainName() const override { return MainOf<Main>::Name(); }
    bool IsExpectedMain(const Effects::Effect& main) const override {
        return MainOf<Main>::Is(main);
    }
};

class ColorFadeInExchangeStartEffect : public StartOf<ColorFadeInExchangeEffect, true> {};
class ColorFadeOutExchangeStartEffect : public StartOf<ColorFadeOutExchangeEffect, true> {};
class FadeOutExchangeStartEffect : public StartOf<FadeOutExchangeEffect, false> {};
class LeftFadeOutExchangeStartEffect : public StartOf<LeftFadeOutExchangeEffect, false> {};

// Its main, finished at once, goes in the same frame; the end follows a frame later and
// lets the scenario go on then.
class ColorFadeInExchangeEndEffect : public EndOf<ColorFadeInExchangeEffect> {
public:
    void Update() override;
};
class ColorFadeOutExchangeEndEffect : public EndOf<ColorFadeOutExchangeEffect> {};
class FadeOutExchangeEndEffect : public EndOf<FadeOutExchangeEffect> {};
class LeftFadeOutExchangeEndEffect : public EndOf<LeftFadeOutExchangeEffect> {};

}  // namespace Effects
