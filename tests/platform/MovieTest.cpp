// The movie service below the renderer: FFmpeg is loaded by the first movie, and a movie with
// sound keeps time by the sound the mixer has taken, and mixes it where its pictures are; on
// the test's time, but for one movie played on its own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "drawing/MovieFiles.h"
#include "io/IoTestFiles.h"
#include "platform/movie.h"
#include "platform/movie_driver.h"
#include "platform/movie_libraries.h"
#include "platform/sound.h"

namespace PlatformTest {
namespace {

using namespace std::chrono_literals;

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), {}};
    return text.find(library) != std::string::npos;
}

// In a process of its own: FFmpeg is not mapped until the first movie opens.
TEST(MovieTest, FfmpegIsLoadedByTheFirstMovieOnly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    IoTest::TempFolder folder;
    const auto file = folder.Path() / "first.dat";
    ASSERT_TRUE(DrawingTest::MakeColorMovie(file, 16, 16, 0x102030, 0.1));
    EXPECT_EXIT(
        {
            if (Platform::AreMovieLibrariesLoaded() || Mapped("libavformat")) std::exit(1);
            std::string error;
            if (!Platform::Movie::OpenFile(file.string(), false, nullptr, error)) std::exit(2);
            std::exit(Platform::AreMovieLibrariesLoaded() && Mapped("libavformat") ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST(MovieTest, AMovieWithSoundKeepsTimeByTheSoundTheMixerTakes) {
    Platform::MovieDriver driver;
    IoTest::TempFolder folder;
    const auto file = folder.Path() / "tone.dat";
    ASSERT_TRUE(DrawingTest::MakeSoundMovie(file, 0.4));
    auto device = Platform::SoundDevice::OpenOffline(44100);
    std::string error;
    auto movie = Platform::Movie::OpenFile(file.string(), false, device.get(), error);
    ASSERT_TRUE(movie) << error;
    ASSERT_TRUE(movie->HasSound());
    EXPECT_FALSE(movie->SetVolume(-10001));
    EXPECT_TRUE(movie->SetVolume(-1200));
    EXPECT_EQ(movie->GetVolume(), -1200);

    movie->Run();
    driver.Play(0.1);
    EXPECT_EQ(movie->GetPosition(), 0.0) << "nothing heard yet";
    std::vector<std::int16_t> mixed(4410 * 2);
    device->Render(mixed.data(), 4410);
    driver.Play(0.03);
    EXPECT_NEAR(movie->GetPosition(), 0.1, 1e-6);
    EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](std::int16_t v) { return v != 0; }))
        << "the movie's sound reached the mixer";
    driver.Play(0.1);
    EXPECT_NEAR(movie->GetPosition(), 0.1, 1e-6) << "the wall clock does not lead";

    // 0.4 s of sound, 0.05 s at a time: its end is seen once the last of it was mixed.
    for (int i = 0; i < 5; ++i) {
        device->Render(mixed.data(), 2205);
        driver.Play(0.01);
        EXPECT_FALSE(movie->IsEndOfStream()) << i;
    }
    device->Render(mixed.data(), 2205);
    driver.Play(0.01);
    EXPECT_TRUE(movie->IsEndOfStream());
    movie.reset();  // before its device
}

// On its own streaming thread, with the mixer stepped meanwhile from the test's (the
// ThreadSanitizer tree runs this): the movie plays to its end and its sound is heard. Nothing
// here is timed; the wait only ends a test that would otherwise hang.
TEST(MovieTest, AMovieWithSoundPlaysToItsEndOnItsOwnThread) {
    IoTest::TempFolder folder;
    const auto file = folder.Path() / "tone.dat";
    ASSERT_TRUE(DrawingTest::MakeSoundMovie(file, 0.3));
    auto device = Platform::SoundDevice::OpenOffline(44100);
    std::string error;
    auto movie = Platform::Movie::OpenFile(file.string(), false, device.get(), error);
    ASSERT_TRUE(movie) << error;
    int pictures = 0;
    movie->SetFrameSink(nullptr, [&](const Platform::MovieFrame&) { ++pictures; });
    movie->Run();
    std::vector<std::int16_t> mixed(441 * 2);
    bool heard = false;
    const auto giveUp = std::chrono::steady_clock::now() + 120s;
    while (!movie->IsEndOfStream() && std::chrono::steady_clock::now() < giveUp) {
        device->Render(mixed.data(), 441);
        heard = heard || std::any_of(mixed.begin(), mixed.end(), [](std::int16_t v) { return v; });
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(movie->IsEndOfStream());
    movie->Stop();
    EXPECT_TRUE(heard);
    EXPECT_GT(pictures, 0);
    movie.reset();  // before its device
}

// A beep and a white picture made at the same moment are mixed and shown at the same moment:
// in the sample game's format (MPEG-4 and MP2 in AVI, whose decoded sound the MP2 filter bank
// delays by 11 ms) and in H.264 and AAC in MP4. The mixer and the movie's time are stepped by
// hand, so the beep's place in the mix is exact; what the movie's ring had not yet started to
// play is counted out.
TEST(MovieTest, SoundIsMixedWhereItsPicturesAreInTheFile) {
    IoTest::TempFolder folder;
    struct Case {
        const char* file;
        const char* codecs;
        double soundDelay;  // of the decoded sound in the file itself
    };
    for (const Case c : {Case{"sync.avi", "-c:v mpeg4 -c:a mp2", 0.011},
                         Case{"sync.mp4", "-c:v libx264 -c:a aac", 0.0}}) {
        SCOPED_TRACE(c.file);
        Platform::MovieDriver driver;
        const auto file = folder.Path() / c.file;
        ASSERT_TRUE(DrawingTest::MakeFlashBeepMovie(file, c.codecs));
        constexpr int kRate = 44100;
        auto device = Platform::SoundDevice::OpenOffline(kRate);
        std::string error;
        auto movie = Platform::Movie::OpenFile(file.string(), false, device.get(), error);
        ASSERT_TRUE(movie) << error;
        double flash = -1;
        movie->SetFrameSink(nullptr, [&](const Platform::MovieFrame& frame) {
            const std::uint8_t* middle =
                frame.bits + (frame.height / 2) * frame.pitch + 4 * (frame.width / 2);
            if (flash < 0 && middle[0] > 200) flash = frame.time;
        });

        movie->Run();
        driver.Play(0.1);
        constexpr int kStep = 441;
        std::vector<std::int16_t> mixed;
        std::vector<std::int16_t> step(kStep * 2);
        while (mixed.size() < 0.9 * kRate * 2) {
            device->Render(step.data(), kStep);
            mixed.insert(mixed.end(), step.begin(), step.end());
            driver.Play(0.01);
        }
        // Without device latency the position is what the ring played.
        const auto played = std::llround(movie->GetPosition() * kRate);
        movie.reset();  // before its device

        const auto loud = std::find_if(mixed.begin(), mixed.end(),
                                       [](std::int16_t v) { return std::abs(v) > 3277; });
        ASSERT_NE(loud, mixed.end()) << "the beep was mixed";
        const auto rendered = static_cast<std::int64_t>(mixed.size() / 2);
        const double beep =
            static_cast<double>((loud - mixed.begin()) / 2 - (rendered - played)) / kRate;
        ASSERT_GE(flash, 0) << "the white picture was shown";
        EXPECT_NEAR(flash, 0.5, 0.001);
        EXPECT_NEAR(beep - flash, c.soundDelay, 0.002);
    }
}

TEST(MovieTest, FramesOverFourThousandPixelsASideAreRefusedBeforeDecoding) {
    IoTest::TempFolder folder;
    struct Case {
        int width, height;
        bool plays;
    };
    for (const Case c : {Case{8192, 8192, false}, Case{4100, 16, false}, Case{16, 4100, false},
                         Case{3840, 2160, true}}) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        const auto file = folder.Path() / (size + ".dat");
        // One flat PNG frame: small to make whatever its size.
        const std::string command =
            "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i color=c=red:s=" + size +
            ":r=1:d=1 -c:v png -f nut '" + file.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::string error;
        auto movie = Platform::Movie::OpenFile(file.string(), false, nullptr, error);
        EXPECT_EQ(movie != nullptr, c.plays) << error;
        if (movie) {
            EXPECT_EQ(movie->GetWidth(), c.width);
            EXPECT_EQ(movie->GetHeight(), c.height);
        } else {
            EXPECT_EQ(error, "frame size " + size + " refused");
        }
    }
}

}  // namespace
}  // namespace PlatformTest
