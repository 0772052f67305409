// Spreads a signed amount over a number of steps along a curve.
//
// The calculator keeps no clock and no step counter: its owner counts frames and asks for the
// amount accumulated by the step it has reached. Every timed move, slide, zoom and fade of the
// engine goes through one, embedded by value in its owner. All arithmetic is single precision,
// so that positions land on the same values frame after frame.
#pragma once

namespace Utility {

class IncrementCalculator {
public:
    // Curve types. Any other value makes every step worth 0.
    static constexpr int kLinear = 0;   // amount * k / n
    static constexpr int kEaseIn = 1;   // amount * (k / n)^2
    static constexpr int kEaseOut = 2;  // amount * (1 - (1 - k / n)^2)

    virtual ~IncrementCalculator() = default;

    // Owners pass steps of 1 or more; a smaller count is taken as 1, so the move is over at
    // step 1 instead of dividing by zero.
    void Initialize(int curveType, float amount, int steps);
    // The signed amount accumulated by `step`: 0 below step 1, the whole amount at the step
    // count. Not clamped past the step count; owners stop there.
    float GetValue(int step) const;
    // The step count of the last Initialize, read back by owners that count up.
    int GetSteps() const { return m_steps; }

private:
    // Nothing is meaningful before Initialize; the zeros only make a stray query give 0.
    int m_curveType = kLinear;
    bool m_negative = false;
    float m_magnitude = 0.0f;
    int m_steps = 0;
    float m_rate = 0.0f;
};

}  // namespace Utility
