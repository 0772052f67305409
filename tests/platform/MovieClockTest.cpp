// The movie clock: sound placed by its timestamps, silence past it, the clock counting every
// frame the mixer takes; and movies made at test time played through the offline mixer in
// real time, whose sound samples each carry their own number, so that where each one is
// heard shows whether it was placed by its timestamp and played once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "drawing/MovieFiles.h"
#include "io/IoTestFiles.h"
#include "platform/movie.h"
#include "platform/movie_clock.h"
#include "platform/sound.h"

namespace PlatformTest {
namespace {

using namespace std::chrono_literals;

constexpr int kRate = 44100;
constexpr int kFirstValue = 1;  // the left value of sample n is 1 + n % kCycle: never silent
constexpr int kCycle = 30000;

// The table keeps to the wall clock. Under ThreadSanitizer every thread runs many times slower,
// so there it plays each movie for its threads' sake and checks what does not depend on time.
#if defined(__SANITIZE_THREAD__)
constexpr bool kTimed = false;
#else
constexpr bool kTimed = true;
#endif
// A wake of the test's loop this much later than asked means the machine held it up: the
// output around it is not timed against anything.
constexpr auto kHeldUp = 25ms;
constexpr double kAroundHoldUp = 0.15;  // seconds of output after it
// The position is the streaming thread's last report: a thread the machine has not run trails
// by the time since, for at most this much more than the tolerance.
constexpr double kLongestUnreported = 0.06;

// Sample n of the movie's sound, or nothing for silence.
std::optional<int> SampleNumber(const std::int16_t* frame) {
    if (frame[0] == 0 && frame[1] == 0) return std::nullopt;
    return frame[1] * kCycle + frame[0] - kFirstValue;
}

std::vector<std::int16_t> NumberedSound(int first, int frames) {
    std::vector<std::int16_t> values;
    for (int n = first; n < first + frames; ++n) {
        values.push_back(static_cast<std::int16_t>(kFirstValue + n % kCycle));
        values.push_back(static_cast<std::int16_t>(n / kCycle));
    }
    return values;
}

std::vector<std::int16_t> Render(Platform::SoundDevice& device, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    device.Render(out.data(), frames);
    return out;
}

// The sample numbers heard, in order, with their output frame.
std::vector<std::pair<int, int>> Heard(const std::vector<std::int16_t>& out, int offset = 0) {
    std::vector<std::pair<int, int>> heard;
    for (std::size_t i = 0; i < out.size() / 2; ++i)
        if (auto n = SampleNumber(&out[2 * i]))
            heard.emplace_back(offset + static_cast<int>(i), *n);
    return heard;
}

TEST(MovieClockTest, SoundGoesWhereItsTimestampsPutItAndIsHeardOnce) {
    constexpr int kSmallRate = 1000;  // a frame a millisecond
    auto device = Platform::SoundDevice::OpenOffline(kSmallRate);
    auto ring = device->CreateBuffer(
        {2, kSmallRate},
        static_cast<std::size_t>(Platform::MovieClock::kRingSeconds * kSmallRate * 4));
    double wall = 100;
    Platform::MovieClock clock(ring.get(), kSmallRate, 0, [&] { return wall; });

    // A late start: the gap before it is silent.
    const auto first = NumberedSound(0, 100);
    EXPECT_EQ(clock.WriteSound(0.5, first.data(), 100), 100u);
    EXPECT_EQ(clock.Now(), 0) << "held until started";
    clock.Start();
    auto out = Render(*device, 700);
    EXPECT_NEAR(clock.Now(), 0.7, 1e-9);
    auto heard = Heard(out);
    ASSERT_EQ(heard.size(), 100u);
    EXPECT_EQ(heard.front(), std::make_pair(500, 0));
    EXPECT_EQ(heard.back(), std::make_pair(599, 99));

    // Sound arriving after its time: what is late is dropped, the rest lands on time.
    const auto late = NumberedSound(150, 100);
    EXPECT_EQ(clock.WriteSound(0.65, late.data(), 100), 100u);
    // Timestamps a rounding off follow on; more than the lead waits.
    const auto next = NumberedSound(250, 2000);
    const std::size_t taken = clock.WriteSound(0.7505, next.data(), 2000);
    EXPECT_EQ(taken,
              static_cast<std::size_t>(Platform::MovieClock::kLeadSeconds * kSmallRate - 50));
    out = Render(*device, 1000);
    heard = Heard(out, 700);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), std::make_pair(700, 200));
    for (const auto& [at, n] : heard) ASSERT_EQ(at - n, 500) << "one sample a frame, in order";
    EXPECT_EQ(heard.back().second, 249 + static_cast<int>(taken));

    // Ended and played out: from there the wall clock carries on, and the ring is silent.
    clock.EndSound();
    EXPECT_NEAR(clock.Now(), 1.7, 1e-9);
    EXPECT_FALSE(clock.IsSoundClock());
    wall += 0.25;
    EXPECT_NEAR(clock.Now(), 1.95, 1e-9);
    clock.Stop();
    wall += 5;
    EXPECT_NEAR(clock.Now(), 1.95, 1e-9) << "holds while stopped";
    out = Render(*device, 9000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }));
}

TEST(MovieClockTest, TheClockTrailsTheCursorByTheDeviceAndCountsWholeTurns) {
    constexpr int kSmallRate = 1000;
    constexpr int kLatency = 100;
    auto device = Platform::SoundDevice::OpenOffline(kSmallRate);
    auto ring = device->CreateBuffer(
        {2, kSmallRate},
        static_cast<std::size_t>(Platform::MovieClock::kRingSeconds * kSmallRate * 4));
    double wall = 0;
    Platform::MovieClock clock(ring.get(), kSmallRate, kLatency, [&] { return wall; });
    clock.Reset(3);
    const auto sound = NumberedSound(0, 50);
    clock.WriteSound(3, sound.data(), 50);
    clock.Start();
    auto out = Render(*device, 200);
    wall += 0.2;
    EXPECT_NEAR(clock.Now(), 3.1, 1e-9) << "a device period behind the cursor";
    wall += 0.05;
    EXPECT_NEAR(clock.Now(), 3.15, 1e-9) << "and catching up over it";
    wall += 0.01;
    EXPECT_NEAR(clock.Now(), 3.16, 1e-9);
    // The writer held up past a whole turn of the ring: the cursor came round, the clock
    // did not lose the turn, and the ring, cleared behind the cursor, played nothing again.
    const auto stalled = Render(*device, 9000);
    wall += 9;
    EXPECT_NEAR(clock.Now(), 12.1, 1e-9);
    EXPECT_EQ(Heard(out).size(), 50u);
    EXPECT_TRUE(Heard(stalled).empty());
}

// ---- Movies ------------------------------------------------------------------------------

struct Case {
    const char* name;
    double video;       // seconds
    double sound;       // seconds; 0 for no sound stream
    double soundStart;  // after the video's start
    bool raw;           // an H.264 stream with no container: no declared length
    double stallAt;     // the streaming thread is held up at the first picture this late
    double stallFor;
    bool pauseAndSeek;
    int passes;  // played again from the start after each end
};

bool MakeCaseMovie(const std::filesystem::path& file, const Case& c) {
    if (c.raw) return DrawingTest::MakeRawStreamMovie(file, 64, 36, c.video);
    std::string inputs = "-f lavfi -i color=c=blue:s=64x36:r=25:d=" + std::to_string(c.video);
    if (c.sound > 0)
        inputs += " -itsoffset " + std::to_string(c.soundStart) +
                  " -f lavfi -i \"aevalsrc=exprs='(" + std::to_string(kFirstValue) + "+mod(n," +
                  std::to_string(kCycle) + "))/32768|floor(n/" + std::to_string(kCycle) +
                  ")/32768':s=" + std::to_string(kRate) + ":d=" + std::to_string(c.sound) +
                  "\" -c:a pcm_s16le";
    return DrawingTest::MakeMovie(file, inputs);
}

// A stretch of play between two of the test's own actions: from the frame `start` of the
// output on, the movie plays from `base` (or holds, when paused).
struct Segment {
    long start;
    double base;
    bool paused;
};

struct Sample {
    long rendered;
    double position;
    bool ended;
    bool stalling;
};

struct Shown {
    long rendered;
    double time;
    bool afterStall;
};

TEST(MovieClockTest, MoviesKeepTimeWithTheirSoundFromFirstPictureToLast) {
    const Case cases[] = {
        {"equal lengths", 2.0, 2.0, 0, false, 0, 0, false, 1},
        {"sound shorter", 2.5, 0.5, 0, false, 0, 0, false, 1},
        {"sound starting late", 2.0, 1.0, 0.5, false, 0, 0, false, 1},
        {"no sound", 1.5, 0, 0, false, 0, 0, false, 1},
        {"stall", 4.0, 4.0, 0, false, 1.0, 2.6, false, 1},
        {"pause and seek", 3.0, 3.0, 0, false, 0, 0, true, 1},
        {"raw stream looped", 1.5, 0, 0, true, 0, 0, false, 2},
    };
    IoTest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.Path() / (std::string(c.raw ? "raw" : "nut") + ".dat");
        ASSERT_TRUE(MakeCaseMovie(file, c));
        auto device = Platform::SoundDevice::OpenOffline(kRate);
        std::string error;
        auto movie = Platform::Movie::OpenFile(file.string(), false, device.get(), error);
        ASSERT_TRUE(movie) << error;
        EXPECT_EQ(movie->HasSound(), c.sound > 0);
        if (c.raw) {
            EXPECT_EQ(movie->GetStopTime(), 0) << "no length declared";
        }

        std::atomic<long> rendered{0};
        std::atomic<bool> stalling{false};
        std::mutex lock;
        std::vector<Shown> shown;
        bool stalled = false;
        bool stallEnded = false;
        movie->SetFrameSink(&lock, [&](const Platform::MovieFrame& frame) {
            // The stall lasts, for the owner, until the thread has reported again: it does
            // before it shows the next picture.
            stalling = false;
            shown.push_back({rendered, frame.time, stallEnded});
            stallEnded = false;
            if (c.stallFor > 0 && !stalled && frame.time >= c.stallAt) {
                stalled = true;
                stalling = true;
                std::this_thread::sleep_for(std::chrono::duration<double>(c.stallFor));
                stallEnded = true;
            }
        });

        std::vector<Segment> segments{{0, 0, false}};
        std::vector<Sample> samples;
        std::vector<std::pair<int, int>> heard;  // (output frame, sample number)
        std::vector<long> ends;
        std::vector<long> heldUp;  // output frames at which the loop woke late
        int phase = 0;
        long resumeAt = 0;
        int passes = c.passes;
        // What the owner reads straight after a seek: the target, never the old place or
        // the end.
        const auto seek = [&](double target) {
            movie->SetPosition(target);
            segments.push_back({rendered, target, false});
            for (int i = 0; i < 20; ++i) {
                EXPECT_NEAR(movie->GetPosition(), target, 0.04);
                EXPECT_FALSE(movie->IsEndOfStream());
                std::this_thread::sleep_for(1ms);
            }
        };

        const auto start = std::chrono::steady_clock::now();
        movie->Run();
        const long limit = static_cast<long>((3 * c.video * c.passes + 4) * kRate);
        auto asleep = std::chrono::steady_clock::now();
        while (rendered < limit) {
            std::this_thread::sleep_for(5ms);
            const auto woke = std::chrono::steady_clock::now();
            if (woke - asleep > 5ms + kHeldUp) heldUp.push_back(rendered);
            // What the streaming thread made of the output so far, read before more is
            // mixed.
            const double position = movie->GetPosition();
            const bool ended = movie->IsEndOfStream();
            samples.push_back({rendered, position, ended, stalling});
            // The device keeps to the wall clock, as a real one does.
            const auto due = static_cast<long>(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() *
                kRate);
            // In slices of 5 ms, so that the count the sink reads is never far from the
            // cursor the streaming thread reads.
            while (due > rendered) {
                const long from = rendered;
                const auto out = Render(*device, static_cast<int>(std::min(due - from, 220L)));
                rendered = from + static_cast<long>(out.size() / 2);
                for (const auto& pair : Heard(out, static_cast<int>(from))) heard.push_back(pair);
            }
            asleep = std::chrono::steady_clock::now();
            if (c.pauseAndSeek && phase == 0 && position >= 0.8) {
                movie->Stop();
                segments.push_back({rendered, movie->GetPosition(), true});
                resumeAt = rendered + kRate / 3;
                phase = 1;
            } else if (phase == 1 && rendered >= resumeAt) {
                seek(0.3);
                movie->Run();
                phase = 2;
            } else if (phase == 2 && position >= 1.2) {
                seek(2.0);
                phase = 3;
            } else if (ended) {
                ends.push_back(rendered);
                if (--passes == 0) break;
                seek(0);
            }
        }
        movie->Stop();
        ASSERT_EQ(static_cast<int>(ends.size()), c.passes) << "the movie ended each time";

        if (c.sound > 0) {
            EXPECT_FALSE(heard.empty());
        }

        for (std::size_t s = 0; s < segments.size(); ++s) {
            const Segment& segment = segments[s];
            const long end = s + 1 < segments.size() ? segments[s + 1].start : rendered.load();
            SCOPED_TRACE("from " + std::to_string(segment.base));
            // The movie time of output frame i is `offset` + i / kRate: read off the sound
            // heard, or, without any, from the start of the stretch.
            // Between seeks every sample is heard once.
            std::vector<double> offsets;
            std::set<int> numbers;
            for (const auto& [at, n] : heard) {
                if (at < segment.start || at >= end) continue;
                EXPECT_TRUE(numbers.insert(n).second) << n << " heard twice";
                offsets.push_back(c.soundStart + static_cast<double>(n) / kRate -
                                  static_cast<double>(at) / kRate);
            }
            if (segment.paused) {
                EXPECT_TRUE(offsets.empty()) << "nothing heard while paused";
                for (const Sample& sample : samples) {
                    if (sample.rendered >= segment.start && sample.rendered < end) {
                        EXPECT_EQ(sample.position, segment.base);
                    }
                }
                continue;
            }
            if (!kTimed) continue;
            std::sort(offsets.begin(), offsets.end());
            const double offset = offsets.empty()
                                      ? segment.base - static_cast<double>(segment.start) / kRate
                                      : offsets[offsets.size() / 2];
            for (const double other : offsets)
                ASSERT_NEAR(other, offset, 0.002) << "sound placed by its timestamps";
            const auto movieTime = [&](long at) {
                return std::max(segment.base, offset + static_cast<double>(at) / kRate);
            };
            const auto afterHoldUp = [&](long at) {
                return std::any_of(heldUp.begin(), heldUp.end(), [&](long held) {
                    return at >= held && at < held + static_cast<long>(kAroundHoldUp * kRate);
                });
            };
            double reported = -1;
            long reportedAt = segment.start;
            for (const Sample& sample : samples) {
                if (sample.rendered < segment.start || sample.rendered >= end) continue;
                if (sample.position != reported) {
                    reported = sample.position;
                    reportedAt = sample.rendered;
                }
                if (sample.ended || afterHoldUp(sample.rendered)) continue;
                if (sample.stalling) continue;  // nothing reports while held up
                const double expected = movieTime(sample.rendered);
                const double unreported = std::min(
                    kLongestUnreported, static_cast<double>(sample.rendered - reportedAt) / kRate);
                EXPECT_LE(sample.position, expected + 0.04) << "at output " << sample.rendered;
                EXPECT_GE(sample.position, expected - 0.04 - unreported)
                    << "at output " << sample.rendered;
            }
            for (const Shown& picture : shown) {
                if (picture.rendered < segment.start || picture.rendered >= end) continue;
                if (picture.afterStall || picture.time < segment.base - 0.05) continue;
                if (afterHoldUp(picture.rendered)) continue;
                const double late = movieTime(picture.rendered) - picture.time;
                EXPECT_GT(late, -0.015) << "picture " << picture.time << " early";
                EXPECT_LT(late, 0.04) << "picture " << picture.time << " late";
            }
            // An end is seen at the close of its stretch, where the next one may start.
            for (const long at : ends) {
                if (at > segment.start && at <= end && !afterHoldUp(at)) {
                    EXPECT_NEAR(movieTime(at), c.video, 0.1) << "the end";
                }
            }
        }
        EXPECT_NEAR(movie->GetStopTime(), c.video, 0.05);
        movie.reset();  // before its device
    }
}

}  // namespace
}  // namespace PlatformTest
