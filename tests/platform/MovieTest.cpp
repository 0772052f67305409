// The movie service below the renderer: FFmpeg is loaded by the first movie, and a movie with
// sound keeps time by the sound the mixer has taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "drawing/MovieFiles.h"
#include "io/IoTestFiles.h"
#include "platform/movie.h"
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
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(movie->GetPosition(), 0.0) << "nothing heard yet";
    std::vector<std::int16_t> mixed(4410 * 2);
    device->Render(mixed.data(), 4410);
    std::this_thread::sleep_for(30ms);
    EXPECT_NEAR(movie->GetPosition(), 0.1, 0.005);
    EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](std::int16_t v) { return v != 0; }))
        << "the movie's sound reached the mixer";
    std::this_thread::sleep_for(100ms);
    EXPECT_NEAR(movie->GetPosition(), 0.1, 0.005) << "the wall clock does not lead";

    for (int i = 0; i < 40 && !movie->IsEndOfStream(); ++i) {
        device->Render(mixed.data(), 2205);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(movie->IsEndOfStream());
    movie.reset();  // before its device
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
