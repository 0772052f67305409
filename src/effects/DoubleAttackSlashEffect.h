// "二連斬撃": two slashes at the effect's position, at 50 and then 130 degrees; the second
// starts with the first update after more than 250 ms of the millisecond clock have passed
// since the effect was initialised.
#pragma once

#include <cstdint>

#include "effects/SlashSequenceEffects.h"

namespace Effects {

class DoubleAttackSlashEffect : public Effect {
public:
    static constexpr std::uint32_t kSecondDelayMs = 250;

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void Draw() override;
    bool IsFinished() override;
    int GetLayer() override { return 16; }

    const AttackSlashEffect& GetFirst() const { return m_first; }
    const AttackSlashEffect& GetSecond() const { return m_second; }

private:
    // Compared as an unsigned difference, so a clock that wraps keeps working.
    bool SecondHasBegun() const;

    AttackSlashEffect m_first;
    AttackSlashEffect m_second;
    std::uint32_t m_startTime = 0;  // milliseconds
};

}  // namespace Effects
