// The movie clock: sound placed by its timestamps in a ring the mixer loops over, frames
// counted without wrapping, the played stretch cleared behind the cursor.
#include "platform/movie_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/sound.h"

namespace Platform {

namespace {

// Timestamps of consecutive sound may disagree with its sample count by rounding (a
// millisecond time base, say): nearer than this, sound is taken as following on.
constexpr double kFollowOnSeconds = 0.02;
constexpr std::uint64_t kZeroFrames = 4096;
const std::int16_t kZeros[kZeroFrames * 2] = {};

}  // namespace

double MovieClock::SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

MovieClock::MovieClock(SoundBuffer* ring, int rate, int latencyFrames, WallTime wall)
    : m_ring(ring),
      m_rate(std::max(rate, 1)),
      m_latencyFrames(std::max(latencyFrames, 0)),
      m_wall(wall ? std::move(wall) : WallTime(SteadySeconds)) {
    if (m_ring) m_ringFrames = m_ring->GetSize() / 4;
    if (m_ringFrames == 0) m_ring = nullptr;
    Reset(0);
}

void MovieClock::Reset(double position) {
    m_running = false;
    m_wallMode = !m_ring;
    m_soundEnded = false;
    m_placed = false;
    m_held = m_base = position;
    m_written = m_played = m_lastCursor = 0;
    if (!m_ring) return;
    m_ring->Stop();
    m_ring->SetPosition(0);
    ClearRing(0, m_ringFrames);
}

void MovieClock::Start() {
    if (m_running) return;
    m_running = true;
    const double wall = m_wall();
    if (m_wallMode) {
        m_base = m_held;
        m_wallStart = wall;
        return;
    }
    m_lastPoll = m_lastAdvance = wall;
    m_ring->Play(true);
}

void MovieClock::Stop() {
    if (!m_running) return;
    m_held = Now();
    if (!m_wallMode) {
        m_ring->Stop();
        PollCursor(m_wall());  // what the mixer took until it stopped
    }
    m_running = false;
}

std::size_t MovieClock::WriteSound(double time, const std::int16_t* values, std::size_t frames) {
    if (!m_ring || m_wallMode || frames == 0) return frames;
    if (m_running) PollCursor(m_wall());
    const auto written = static_cast<std::int64_t>(m_written);
    auto target = static_cast<std::int64_t>(std::llround((time - m_base) * m_rate));
    if (m_placed && std::abs(target - written) <= std::llround(kFollowOnSeconds * m_rate))
        target = written;
    // Before the written sound it would overlap; before the cursor it is late.
    const std::int64_t first = std::max(written, static_cast<std::int64_t>(m_played));
    const auto count = static_cast<std::int64_t>(frames);
    const std::int64_t skip = std::max<std::int64_t>(0, first - target);
    if (skip >= count) return frames;
    // Past the written sound the ring is silent already: a gap needs no writing.
    const std::int64_t start = target + skip;
    const auto limit =
        static_cast<std::int64_t>(m_played) + static_cast<std::int64_t>(kLeadSeconds * m_rate);
    if (start >= limit) return static_cast<std::size_t>(skip);
    const std::int64_t taken = std::min(count - skip, limit - start);
    const std::int16_t* from = values + skip * 2;
    for (std::int64_t at = start, left = taken; left > 0;) {
        const std::uint64_t offset = static_cast<std::uint64_t>(at) % m_ringFrames;
        const auto part = static_cast<std::int64_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(left), m_ringFrames - offset));
        m_ring->Write(offset * 4, from, static_cast<std::size_t>(part) * 4);
        from += part * 2;
        at += part;
        left -= part;
    }
    m_written = static_cast<std::uint64_t>(start + taken);
    m_placed = true;
    return static_cast<std::size_t>(skip + taken);
}

double MovieClock::GetBuffered() const {
    if (!m_ring || m_wallMode || m_written <= m_played) return 0;
    return static_cast<double>(m_written - m_played) / m_rate;
}

double MovieClock::Now() {
    if (!m_running) return m_held;
    const double wall = m_wall();
    double time = 0;
    if (m_wallMode) {
        time = m_base + (wall - m_wallStart);
    } else {
        PollCursor(wall);
        time = SoundTime(wall);
        if (m_soundEnded && time >= m_base + static_cast<double>(m_written) / m_rate) {
            // Played out: the pictures keep their pace by the wall clock from here, and the
            // ring, silent from here on, stops.
            m_ring->Stop();
            m_wallMode = true;
            m_base = std::max(time, m_held);
            m_wallStart = wall;
        }
    }
    m_held = std::max(m_held, time);
    return m_held;
}

void MovieClock::PollCursor(double wall) {
    const std::uint64_t cursor = m_ring->GetPosition() / 4;
    std::uint64_t taken = (cursor + m_ringFrames - m_lastCursor) % m_ringFrames;
    if (m_running && m_latencyFrames > 0) {
        // A writer held up for longer than the ring finds the cursor come round: the wall
        // clock says how many whole turns it made meanwhile.
        const double expected = (wall - m_lastPoll) * m_rate;
        const double turns =
            std::floor((expected - static_cast<double>(taken)) / m_ringFrames + 0.5);
        if (turns > 0) taken += static_cast<std::uint64_t>(turns) * m_ringFrames;
    }
    m_lastCursor = cursor;
    m_lastPoll = wall;
    if (taken == 0) return;
    ClearRing(m_played, std::min(taken, m_ringFrames));
    m_played += taken;
    m_lastAdvance = wall;
}

void MovieClock::ClearRing(std::uint64_t from, std::uint64_t frames) {
    while (frames > 0) {
        const std::uint64_t offset = from % m_ringFrames;
        const std::uint64_t part = std::min({frames, m_ringFrames - offset, kZeroFrames});
        m_ring->Write(offset * 4, kZeros, part * 4);
        from += part;
        frames -= part;
    }
}

double MovieClock::SoundTime(double wall) const {
    // The cursor moves a device period at a time, a period ahead of the output: what is
    // heard trails it by the period and catches up with it over the next one.
    const double catchUp =
        std::min((wall - m_lastAdvance) * m_rate, static_cast<double>(m_latencyFrames));
    const double heard =
        std::max(0.0, static_cast<double>(m_played) - m_latencyFrames + std::max(catchUp, 0.0));
    return m_base + heard / m_rate;
}

}  // namespace Platform
