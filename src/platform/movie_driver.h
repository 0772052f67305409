// Movies run on a time the caller sets, without streaming threads; for tests.
//
// While a driver is alive, every movie opened keeps its time by the driver's clock instead of
// the steady clock, and Run hands the movie to the driver instead of starting its streaming
// thread: Pump then does, on the caller's thread, what that thread would do on waking at the
// driver's time (the same work, in the same order). What a test checks is then where the
// pictures and the sound land, never how fast the machine ran. The sound device's mixer
// stays the test's to step (an offline device).
//
// One at a time (as ManualClock); main thread only. A movie opened under a driver that goes
// first is stopped and falls back to the steady clock.
#pragma once

#include <vector>

namespace Platform {

class Movie;

class MovieDriver {
public:
    // The longest a streaming thread sleeps: Play pumps this often.
    static constexpr double kStepSeconds = 0.005;

    explicit MovieDriver(double start = 0);
    ~MovieDriver();
    MovieDriver(const MovieDriver&) = delete;
    MovieDriver& operator=(const MovieDriver&) = delete;

    // The installed driver, or null.
    static MovieDriver* GetInstalled();

    double Now() const { return m_now; }
    // Moves the time on with nothing run meanwhile, as for a streaming thread held up.
    void Advance(double seconds) { m_now += seconds; }
    // Runs every running movie's stream until each waits for its time.
    void Pump();
    // Pumps, then moves the time on by `seconds` in steps of kStepSeconds, pumping after each.
    void Play(double seconds);

private:
    friend class Movie;
    void Opened(Movie* movie) { m_opened.push_back(movie); }
    void Closed(Movie* movie);
    void Started(Movie* movie) { m_running.push_back(movie); }
    void Stopped(Movie* movie);

    double m_now;
    std::vector<Movie*> m_opened;
    std::vector<Movie*> m_running;
};

}  // namespace Platform
