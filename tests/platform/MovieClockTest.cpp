// The movie clock: sound placed by its timestamps, silence past it, the clock counting every
// frame the mixer takes; and movies made at test time played through the offline mixer on the
// test's time, whose sound samples each carry their own number, so that where each one is
// heard shows whether it was placed by its timestamp and played once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "drawing/MovieFiles.h"
#include "io/IoTestFiles.h"
#include "platform/movie.h"
#include "platform/movie_clock.h"
#include "platform/movie_driver.h"
#include "platform/sound.h"

namespace PlatformTest {
namespace {

constexpr int kRate = 44100;
constexpr int kFirstValue = 1;  // the left value of sample n is 1 + n % kCycle: never silent
constexpr int kCycle = 30000;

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

// What the owner read before acting, in the stretch then playing.
struct Sample {
    std::size_t segment;
    long rendered;
    double position;
    double stopTime;
    bool ended;
    bool stalling;
};

struct Shown {
    std::size_t segment;
    long rendered;
    double time;
    bool afterStall;
};

// The movie's time is the driver's, and its streaming thread's work runs in the driver's
// pump: the test mixes 5 ms of output, moves the time on by as much and lets the stream do
// what it would at that moment, so that where each picture and sample lands is exact.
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
    constexpr int kSlice = 220;  // output frames between two passes of the stream
    IoTest::TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = folder.Path() / (std::string(c.raw ? "raw" : "nut") + ".dat");
        ASSERT_TRUE(MakeCaseMovie(file, c));
        Platform::MovieDriver driver;
        auto device = Platform::SoundDevice::OpenOffline(kRate);
        std::string error;
        auto movie = Platform::Movie::OpenFile(file.string(), false, device.get(), error);
        ASSERT_TRUE(movie) << error;
        EXPECT_EQ(movie->HasSound(), c.sound > 0);
        if (c.raw) {
            EXPECT_EQ(movie->GetStopTime(), 0) << "no length declared";
        }

        std::vector<Segment> segments;
        long rendered = 0;
        long stallLeft = 0;  // output frames the stream is still held up for
        std::mutex lock;
        std::vector<Shown> shown;
        bool stalled = false;
        bool stallEnded = false;
        movie->SetFrameSink(&lock, [&](const Platform::MovieFrame& frame) {
            shown.push_back({segments.size() - 1, rendered, frame.time, stallEnded});
            stallEnded = false;
            if (c.stallFor > 0 && !stalled && frame.time >= c.stallAt) {
                // Held up here: the mixer plays on, the stream does nothing meanwhile.
                stalled = true;
                stallLeft = std::lround(c.stallFor * kRate);
            }
        });

        std::vector<Sample> samples;
        std::vector<std::pair<int, int>> heard;          // (output frame, sample number)
        std::vector<std::pair<std::size_t, long>> ends;  // (stretch, output frame)
        int phase = 0;
        long resumeAt = 0;
        int passes = c.passes;
        // Plays from `target` from this output frame on. What the owner reads straight after
        // a seek is the target, never the old place or the end.
        const auto playFrom = [&](double target) {
            movie->SetPosition(target);
            EXPECT_EQ(movie->GetPosition(), target);
            EXPECT_FALSE(movie->IsEndOfStream());
            movie->Run();
            segments.push_back({rendered, target, false});
            driver.Pump();
            EXPECT_NEAR(movie->GetPosition(), target, 1e-9);
            EXPECT_FALSE(movie->IsEndOfStream());
        };

        playFrom(0);
        const long limit = static_cast<long>((3 * c.video * c.passes + 4) * kRate);
        while (rendered < limit) {
            const bool stalling = stallLeft > 0;
            const double position = movie->GetPosition();
            const bool ended = movie->IsEndOfStream();
            samples.push_back(
                {segments.size() - 1, rendered, position, movie->GetStopTime(), ended, stalling});
            if (c.pauseAndSeek && phase == 0 && position >= 0.8) {
                movie->Stop();
                segments.push_back({rendered, movie->GetPosition(), true});
                resumeAt = rendered + kRate / 3;
                phase = 1;
            } else if (phase == 1 && rendered >= resumeAt) {
                playFrom(0.3);
                phase = 2;
            } else if (phase == 2 && position >= 1.2) {
                playFrom(2.0);
                phase = 3;
            } else if (ended) {
                ends.emplace_back(segments.size() - 1, rendered);
                if (--passes == 0) break;
                playFrom(0);
            }
            const auto out = Render(*device, kSlice);
            for (const auto& pair : Heard(out, static_cast<int>(rendered))) heard.push_back(pair);
            rendered += kSlice;
            driver.Advance(static_cast<double>(kSlice) / kRate);
            if (stalling) {
                stallLeft -= kSlice;
                stallEnded = stallLeft <= 0;
            }
            if (stallLeft <= 0) driver.Pump();
        }
        movie->Stop();
        ASSERT_EQ(static_cast<int>(ends.size()), c.passes) << "the movie ended each time";
        if (c.stallFor > 0) {
            EXPECT_TRUE(stalled);
        }
        if (c.sound > 0) {
            EXPECT_FALSE(heard.empty());
        }

        // Where the last picture's time runs out.
        const double length = movie->GetStopTime();
        EXPECT_NEAR(length, c.video, 0.05);
        for (std::size_t s = 0; s < segments.size(); ++s) {
            const Segment& segment = segments[s];
            const long end = s + 1 < segments.size() ? segments[s + 1].start : rendered;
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
                    if (sample.segment == s) {
                        EXPECT_EQ(sample.position, segment.base);
                    }
                }
                continue;
            }
            std::sort(offsets.begin(), offsets.end());
            const double offset = offsets.empty()
                                      ? segment.base - static_cast<double>(segment.start) / kRate
                                      : offsets[offsets.size() / 2];
            for (const double other : offsets)
                ASSERT_NEAR(other, offset, 0.002) << "sound placed by its timestamps";
            const auto movieTime = [&](long at) {
                return std::max(segment.base, offset + static_cast<double>(at) / kRate);
            };
            // The position is the movie's time, up to the length the file declares.
            for (const Sample& sample : samples) {
                if (sample.segment != s || sample.ended || sample.stalling) continue;
                const double time = movieTime(sample.rendered);
                EXPECT_NEAR(sample.position,
                            sample.stopTime > 0 ? std::min(time, sample.stopTime) : time, 0.005)
                    << "at output " << sample.rendered;
            }
            // Each picture is shown at the stream's first pass at or after its time; the one
            // a seek lands in, at once.
            for (const Shown& picture : shown) {
                if (picture.segment != s || picture.afterStall || picture.time < segment.base)
                    continue;
                const double late = movieTime(picture.rendered) - picture.time;
                EXPECT_GT(late, -0.002) << "picture " << picture.time << " early";
                EXPECT_LT(late, 0.01) << "picture " << picture.time << " late";
            }
            // The end comes at the stream's first pass once the last picture's time is over.
            for (const auto& [stretch, at] : ends) {
                if (stretch != s) continue;
                EXPECT_GE(movieTime(at), length - 1e-9) << "the end";
                EXPECT_LT(movieTime(at), length + 0.01) << "the end";
            }
        }
        movie.reset();  // before its device
    }
}

}  // namespace
}  // namespace PlatformTest
