// Unlock notices: small pictures that slide in at the top right of the screen, stay for a
// moment and fade out, one after another. Script commands queue them; the play scene updates
// and draws the queue every frame above everything else. Main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "objects/BoardPtr.h"
#include "utility/IncrementCalculator.h"
#include "utility/Singleton.h"

namespace GameData {

class AchievementManager : public Utility::Singleton<AchievementManager> {
public:
    class Achievement {
    public:
        enum Phase { kSlidingIn = 0, kHolding = 1, kFadingOut = 2 };
        static constexpr int kSlideSteps = 30;
        static constexpr int kHoldFrames = 60;
        static constexpr int kFadeStep = 20;
        static constexpr int kScreenRight = 1024;
        static constexpr int kTop = 64;

        // The picture "Adv\<name>.png" under the texture folder; without it the pop-up ends
        // at its first update.
        explicit Achievement(const std::string& name);
        virtual ~Achievement() = default;

        // One frame; false once the pop-up has ended.
        bool Update();
        void Draw();
        bool HasBoard() const { return m_board != nullptr; }

        int m_phase = kSlidingIn;
        Objects::BoardPtr m_board;
        Utility::IncrementCalculator m_slide;
        int m_counter = 0;
    };

    AchievementManager() = default;
    ~AchievementManager() override { Clear(); }

    void Push(const std::string& name);
    // Queues the bonus-scenario notice when the variable is the one that unlocks it.
    void CheckBonusUnlock(const std::string& variableName);
    // Moves the front pop-up; the others wait their turn.
    void Update();
    // The front pop-up in screen coordinates.
    void Draw();
    void Clear();

    std::size_t GetCount() const { return m_queue.size(); }
    const Achievement* GetFront() const {
        return m_queue.empty() ? nullptr : m_queue.front().get();
    }

private:
    std::deque<std::unique_ptr<Achievement>> m_queue;
};

}  // namespace GameData
