// Movie playback: a 1024x576 movie at 30 frames a second with sound, decoded, converted and
// uploaded as the engine's owners do it, drawn every 60 Hz frame on the software GL device.
// Reports the process CPU per second of video and how far the pictures trail the sound
// clock (the audio/video drift) over the whole movie and over its last second.
//
//   bench_movie [seconds [nodraw]]   (default 60; run with SDL_VIDEODRIVER=offscreen and
//                                    SDL_AUDIODRIVER=dummy, which plays in real time;
//                                    "nodraw" leaves out the drawing, to show its share)
//
// The movie is made once by the ffmpeg command line and kept in the temporary folder.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/MovieRenderer.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "platform/movie.h"
#include "platform/window.h"
#include "setting/SettingManager.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A moving test picture with a tone that steps every half second, MPEG-4 and MP2 in AVI as
// the sample's movies are.
std::filesystem::path MovieFile(int seconds) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tessel-bench-movie-" + std::to_string(seconds) + "s.dat");
    if (std::filesystem::exists(path)) return path;
    const std::string length = std::to_string(seconds);
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=1024x576:r=30:d=" +
        length +
        " -f lavfi -i "
        "\"aevalsrc='0.3*sin(2*PI*t*(220+110*mod(floor(t*2),4)))':s=44100:c=stereo:d=" +
        length + "\" -vf hue=h=t*30 -c:v mpeg4 -q:v 4 -c:a mp2 -b:a 128k -f avi '" + path.string() +
        ".part' && mv '" + path.string() + ".part' '" + path.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return path;
}

struct Drift {
    double mean = 0;
    double max = 0;
};

Drift Summarise(const std::vector<double>& lateness) {
    Drift drift;
    for (const double late : lateness) {
        drift.mean += late;
        drift.max = std::max(drift.max, late);
    }
    if (!lateness.empty()) drift.mean /= static_cast<double>(lateness.size());
    return drift;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 60;
    const bool draw = argc <= 2 || std::string(argv[2]) != "nodraw";
    const std::filesystem::path file = MovieFile(seconds);
    if (file.empty()) {
        std::fprintf(stderr, "ffmpeg could not make the movie\n");
        return 1;
    }

    Setting::SettingManager settings;
    settings.m_systemSetting.window.size = {kWidth, kHeight};
    Debug::DebugManager debug;
    auto window = Platform::Window::Create("movie bench", kWidth, kHeight);
    Drawing::DirectXGraphics graphics;
    if (!window || graphics.Initialize(window.get(), kWidth, kHeight) != 1) {
        std::fprintf(stderr, "no graphics device\n");
        return 1;
    }
    Drawing::TextureBoardManager boards;
    Audio::SoundManager sounds;
    sounds.Initialize();
    Platform::GpuDevice& device = *graphics.GetDevice();

    // As the movie renderer wires it, with the sink also noting how late each picture is.
    std::string error;
    auto movie = Platform::Movie::OpenFile(file.string(), false, sounds.GetDevice(), error);
    if (!movie) {
        std::fprintf(stderr, "movie: %s\n", error.c_str());
        return 1;
    }
    std::mutex lock;
    Drawing::MovieWriter writer(0);
    writer.SetMediaType(device, movie->GetWidth(), movie->GetHeight());
    std::vector<std::pair<double, double>> shown;  // (picture time, lateness)
    movie->SetFrameSink(&lock, [&](const Platform::MovieFrame& frame) {
        writer.DoRenderSample(frame);
        shown.emplace_back(frame.time, movie->GetPosition() - frame.time);
    });
    Drawing::TextureBoard* board = boards.CreateBoardForTexture(
        kWidth, kHeight, movie->GetWidth(), movie->GetHeight(), writer.GetTexture());
    movie->SetVolume(-1200);

    using Clock = std::chrono::steady_clock;
    Drawing::Camera camera;
    camera.SetOrthographic(kWidth, kHeight);
    const double cpuStart = CpuSeconds();
    const auto start = Clock::now();
    auto next = start;
    std::uint64_t frames = 0;
    movie->Run();
    while (!movie->IsEndOfStream()) {
        if (!draw) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            continue;
        }
        graphics.GetScreen()->BeginRenderTarget(&device);
        camera.Apply(device);
        {
            std::lock_guard held(lock);
            board->Draw(nullptr);
        }
        graphics.GetScreen()->EndRenderTarget(&device);
        graphics.GetScreen()->DrawRenderTarget(&device);
        device.Present();
        Platform::PumpEvents(0);
        ++frames;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds() - cpuStart;
    const double length = movie->GetStopTime();
    movie->Stop();

    std::vector<double> all;
    std::vector<double> last;
    for (const auto& [time, late] : shown) {
        all.push_back(late);
        if (time >= length - 1.0) last.push_back(late);
    }
    const Drift whole = Summarise(all);
    const Drift end = Summarise(last);
    std::printf("movie %.2f s, 1024x576 at 30 fps with sound (%s)\n", length,
                movie->HasSound() ? "sound clock" : "no sound device: wall clock");
    std::printf("wall %.2f s, %llu frames drawn, %zu pictures shown\n", wall,
                static_cast<unsigned long long>(frames), shown.size());
    std::printf("CPU %.1f%% of one core per second of video\n", 100.0 * cpu / length);
    std::printf(
        "pictures behind the sound clock: mean %.1f ms, max %.1f ms over the movie; "
        "last second mean %.1f ms, max %.1f ms\n",
        1000 * whole.mean, 1000 * whole.max, 1000 * end.mean, 1000 * end.max);
    std::printf("sound clock against the wall clock at the end: %+.1f ms\n",
                1000 * (length - wall));
    boards.DeleteBoard(board);
    movie.reset();
    return 0;
}
