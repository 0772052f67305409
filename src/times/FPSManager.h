// The frame-rate gate: decides, each time the frame loop asks, whether the next frame is due.
//
// A frame becomes due once a whole period has passed since the reference time; the reference
// then moves on by the period (two periods after a stall), truncated to whole milliseconds.
// The reference is kept as an integer so that pacing stays exact however long the game runs,
// and all comparisons use the unsigned difference so that the clock may wrap.
#pragma once

#include <cstdint>

#include "times/Timekeeper.h"

namespace Times {

class FPSManager {
public:
    FPSManager();
    virtual ~FPSManager() = default;

    // Sets the period from the frames per second and starts counting from now. A rate of
    // 0 or below (missing settings) falls back to 60 and returns false.
    bool Start(int framesPerSecond);

    // True when a frame is due now; advances the reference time when it answers true.
    bool CheckFrame();
    // True, and one more frame counted this second, when the frame ended before the next
    // frame was due.
    bool EndFrame();
    // Milliseconds until the next frame is due (0 when one is due now): how long the frame
    // loop may wait for window events without delaying a frame.
    std::uint32_t GetTimeUntilDue() const;

    void SetPeriod(float period);
    float GetPeriod() const { return m_period; }
    std::uint32_t GetReferenceTime() const { return m_referenceTime; }
    void SetReferenceTime(std::uint32_t time) { m_referenceTime = time; }

    // The once-a-second counting window, read and reset by the owner.
    std::int32_t m_framesThisSecond;
    std::uint32_t m_secondStart;

private:
    Timekeeper m_timekeeper;
    std::uint32_t m_referenceTime;
    float m_period;
    std::uint32_t m_step;        // floor(period): the advance after an on-time frame
    std::uint32_t m_doubleStep;  // floor(2 * period): the advance after a stall
};

}  // namespace Times
