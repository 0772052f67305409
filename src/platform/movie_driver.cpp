/*
 * Keeps one process-wide driver: the constructor installs it and the destructor uninstalls it,
 * then detaches each movie still opened under it. Play pumps once, then alternates advancing the
 * time by at most kStepSeconds with pumping.
 */
#include "platform/movie_driver.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/movie.h"

namespace Platform {
namespace {
std::atomic<MovieDriver*> g_driver{nullptr};
}

MovieDriver::MovieDriver(double start) : m_now(start) {
    MovieDriver* expected = nullptr;
    const bool installed = g_driver.compare_exchange_strong(expected, this);
    // If a driver is already installed, the exchange fails and this one stays uninstalled, so
    // GetInstalled keeps returning the first.
    assert(installed && "only one MovieDriver may be installed at a time");
    (void)installed;
}

MovieDriver::~MovieDriver() {
    g_driver.store(nullptr);
    // Copied: each detach takes the movie off the lists.
    for (Movie* movie : std::vector<Movie*>(m_opened)) movie->DetachDriver();
}

MovieDriver* MovieDriver::GetInstalled() { return g_driver.load(); }

void MovieDriver::Closed(Movie* movie) { std::erase(m_opened, movie); }

void MovieDriver::Stopped(Movie* movie) { std::erase(m_running, movie); }

void MovieDriver::Pump() {
    // Copied: a frame sink may stop a movie.
    for (Movie* movie : std::vector<Movie*>(m_running))
        if (std::find(m_running.begin(), m_running.end(), movie) != m_running.end())
            movie->StepUntilWaiting();
}

void MovieDriver::Play(double seconds) {
    Pump();
    // The tolerance ends the loop despite rounding: Play(0.012) advances by steps of 0.005, 0.005
    // and about 0.002.
    while (seconds > 1e-12) {
        const double step = std::min(seconds, kStepSeconds);
        Advance(step);
        Pump();
        seconds -= step;
    }
}

}  // namespace Platform
