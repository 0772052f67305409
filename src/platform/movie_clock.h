// The clock of a playing movie, and the sound ring it keeps time by.
//
// With sound, the movie's sound goes into one looping buffer of the mixer used as a ring.
// Ring frame n belongs at movie time base + n / rate: sound is written where its timestamps
// put it (silence for a gap, what is already late dropped), so a late start or a stall of
// the writer never shifts the sound against the pictures. Frames are counted without
// wrapping: `written` is the end of the sound in the ring, `played` what the mixer has
// taken. Whatever the mixer has taken is cleared at once, so the ring never plays a frame a
// second time: past the written sound it plays silence.
//
// The clock reads what is heard: the frames played, less the one device period the mixer
// runs ahead of the output (smoothed over that period by the wall clock). Once the sound
// has ended and played out, or without sound, the wall clock carries on from there at the
// same pace. The clock never runs backwards between resets, and holds while it is stopped.
//
// Threads: one thread at a time (the streaming thread while the movie runs, the owner's
// while it does not); the ring itself may be mixed meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Platform {

class SoundBuffer;

class MovieClock {
public:
    // Seconds of a steady clock; tests step their own.
    using WallTime = std::function<double()>;
    // The default wall clock.
    static double SteadySeconds();

    // `ring`: a looping stereo buffer at `rate`, not owned (null: the wall clock alone).
    // `latencyFrames`: one device period, 0 for an offline device, whose mixer runs only
    // when its owner renders (its cursor is then counted without help from the wall clock).
    MovieClock(SoundBuffer* ring, int rate, int latencyFrames, WallTime wall = {});

    // Stops and holds at `position`, with the ring silent and its sound not yet ended.
    void Reset(double position);
    // Starts or goes on; with sound from where the ring's cursor stands.
    void Start();
    // Holds where the clock stands; Start goes on from there.
    void Stop();
    bool IsRunning() const { return m_running; }

    // Offers stereo frames whose first belongs at movie time `time`. Returns how many were
    // taken (written, or dropped as late): fewer than `frames` when the ring already holds
    // enough ahead of what is heard, and the rest is offered again later. Without a ring
    // every frame is taken.
    std::size_t WriteSound(double time, const std::int16_t* values, std::size_t frames);
    // No more sound comes before the next Reset.
    void EndSound() { m_soundEnded = true; }
    // Seconds of sound written ahead of what the mixer has taken.
    double GetBuffered() const;
    // True while the ring keeps the time (until the ended sound has played out).
    bool IsSoundClock() const { return m_ring && !m_wallMode; }

    // The movie time now.
    double Now();

    // The ring's length and the most that is written ahead of the mixer: a stall of the
    // writer shorter than their difference never lets the mixer come round to old sound.
    static constexpr double kRingSeconds = 8.0;
    static constexpr double kLeadSeconds = 0.75;

private:
    void PollCursor(double wall);
    void ClearRing(std::uint64_t from, std::uint64_t frames);
    double SoundTime(double wall) const;

    SoundBuffer* m_ring;
    int m_rate;
    std::uint64_t m_ringFrames = 0;
    int m_latencyFrames;
    WallTime m_wall;

    bool m_running = false;
    bool m_wallMode = true;  // the wall clock leads: no ring, or its ended sound played out
    bool m_soundEnded = false;
    bool m_placed = false;  // some sound was written since the reset
    double m_held = 0;      // the time while stopped; never decreases while running
    double m_base = 0;      // movie time of ring frame 0 (wall mode: at m_wallStart)
    double m_wallStart = 0;

    std::uint64_t m_written = 0;
    std::uint64_t m_played = 0;
    std::uint64_t m_lastCursor = 0;
    double m_lastPoll = 0;     // wall time of the last cursor poll
    double m_lastAdvance = 0;  // wall time the cursor was last seen to move
};

}  // namespace Platform
