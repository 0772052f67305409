// The credit roll: five tall strips ("Ending\01.png" to "05.png", 1024 x 1024) rise from
// below the screen one after another in time with the ending music ("dotM20"), under a
// title picture ("Ending\end.png") that fades away as the roll starts. The roll starts after
// three seconds, or at a click or Enter; a click or Enter during the roll, or four seconds
// after the last strip has come up, ends the screen.
#pragma once

#include <cstdint>
#include <deque>

#include "objects/BoardPtr.h"
#include "scenes/Scene.h"

namespace Scenes {

class EndingScene : public Scene {
public:
    static constexpr const char* kClassName = "EndingScene";
    static constexpr const char* kMusic = "dotM20";
    enum State : std::int32_t { kWaiting = 0, kRolling = 1 };
    static constexpr int kStripCount = 5;
    static constexpr int kStripSize = 1024;
    static constexpr int kScreenHeight = 576;
    static constexpr std::uint32_t kWaitMs = 3000;
    static constexpr std::uint32_t kEndMs = 4000;
    static constexpr int kFadeStep = 5;
    // The roll covers the strips' height and the screen's, in 1.1 times the music's length.
    static constexpr double kRollDistance = 5568;
    static constexpr double kRollStretch = 1.1;
    // Music without a length (missing or unreadable) rolls as if it lasted a minute.
    static constexpr double kFallbackMusicMs = 60000;

    struct Strip {
        int number = 0;  // its turn in the roll
        Objects::BoardPtr board;
        bool active = false;
    };

    void Initialize() override;
    void Finalize() override;
    void Update() override;
    void DrawScene(Platform::GpuDevice* device) override;
    void OnLeftButtonDown(const Input::Point& position) override;
    void OnKeyDown(int key) override;

    // The music from its start, the roll from now.
    void StartRoll();

    std::int32_t m_state = kWaiting;
    Objects::BoardPtr m_overlay;
    std::deque<Strip> m_strips;  // front: the topmost strip
    int m_stripsLoaded = 0;
    double m_speed = 0;     // pixels per millisecond
    bool m_rolling = true;  // false once the last strip has come up
    std::uint32_t m_startTime = 0;
    std::uint32_t m_endTime = 0;

private:
    void Roll();
    void Skip();
};

}  // namespace Scenes
