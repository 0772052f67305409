// Movie playback: a 1024x576 movie at 30 frames a second whose picture flashes white and
// whose sound beeps at every whole second, decoded, converted and uploaded as the engine's
// owners do it, drawn every 60 Hz frame on the software GL device. Reports the process CPU
// per second of video, and how far each flash is from its beep as they come out: the beep
// heard through a mixer that a thread of its own drives at the wall clock's pace, the flash
// handed to the frame texture. Played twice: as it is, and with the streaming thread held up
// for 0.6 s a third of the way through and for 2.6 s two thirds of the way through.
//
//   bench_movie [seconds [nodraw]]   (default 60; run with SDL_VIDEODRIVER=offscreen;
//                                    "nodraw" leaves out the drawing, to show its share)
//
// The movie is made once by the ffmpeg command line and kept in the temporary folder.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MovieScreen.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/MovieRenderer.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "platform/movie.h"
#include "platform/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr int kRate = 44100;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A moving test picture, white for its first frame of every second, and a tone with a
// 50 ms beep at every second: MPEG-4 and MP2 in AVI, as the sample's movies are.
std::filesystem::path MovieFile(int seconds) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tessel-bench-beep-" + std::to_string(seconds) + "s.dat");
    if (std::filesystem::exists(path)) return path;
    const std::string length = std::to_string(seconds);
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i testsrc2=s=1024x576:r=30:d=" +
        length +
        " -f lavfi -i \"aevalsrc='0.5*sin(2*PI*1000*t)*lt(mod(t,1),0.05)':s=44100:c=stereo:d=" +
        length +
        "\" -vf \"drawbox=c=white:t=fill:enable='lt(mod(t,1),0.02)'\" -c:v mpeg4 -q:v 4 "
        "-c:a mp2 -b:a 128k -f avi '" +
        path.string() + ".part' && mv '" + path.string() + ".part' '" + path.string() + "'";
    if (std::system(command.c_str()) != 0) return {};
    return path;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[index];
}

struct Run {
    std::vector<double> offsets;  // flash less beep, seconds, one per second of the movie
    double length = 0;
    double wall = 0;
    double cpu = 0;
    std::uint64_t frames = 0;
};

Run Play(const std::filesystem::path& file, Drawing::DirectXGraphics& graphics, bool draw,
         bool stall) {
    Run run;
    Drawing::TextureBoardManager boards;
    Platform::GpuDevice& device = *graphics.GetDevice();
    auto sound = Platform::SoundDevice::OpenOffline(kRate);
    std::string error;
    auto movie = Platform::Movie::OpenFile(file.string(), false, sound.get(), error);
    if (!movie) {
        std::fprintf(stderr, "movie: %s\n", error.c_str());
        return run;
    }
    const double length = movie->GetStopTime();
    std::mutex lock;
    Drawing::MovieWriter writer(0);
    writer.SetMediaType(device, movie->GetWidth(), movie->GetHeight());
    const Clock::time_point start = Clock::now();
    std::vector<double> flashes;  // wall seconds since start
    bool flashing = false;
    int stalls = 0;
    movie->SetFrameSink(&lock, [&](const Platform::MovieFrame& frame) {
        writer.DoRenderSample(frame);
        // The flash covers the picture: a white texel in its middle.
        const std::uint8_t* middle = frame.bits +
                                     static_cast<std::size_t>(frame.height / 2) * frame.pitch +
                                     static_cast<std::size_t>(frame.width / 2) * 4;
        const bool white = middle[0] > 240 && middle[1] > 240 && middle[2] > 240;
        if (white && !flashing) flashes.push_back(Since(start));
        flashing = white;
        const double marks[] = {length / 3, 2 * length / 3};
        const double holds[] = {0.6, 2.6};
        if (stall && stalls < 2 && frame.time >= marks[stalls])
            std::this_thread::sleep_for(std::chrono::duration<double>(holds[stalls++]));
    });
    Drawing::TextureBoard* board = boards.CreateBoardForTexture(
        kWidth, kHeight, movie->GetWidth(), movie->GetHeight(), writer.GetTexture());

    // The sound device: mixed at the wall clock's pace; frame i is heard at start + i/kRate.
    std::atomic<bool> done{false};
    std::vector<double> beeps;
    std::thread output([&] {
        std::vector<std::int16_t> out;
        long rendered = 0;
        long quiet = kRate;
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto due = static_cast<long>(Since(start) * kRate);
            if (due <= rendered) continue;
            out.resize(static_cast<std::size_t>(due - rendered) * 2);
            sound->Render(out.data(), static_cast<int>(due - rendered));
            for (long i = 0; i < due - rendered; ++i) {
                const bool loud = std::abs(out[2 * i]) > 2000;
                if (loud && quiet > kRate / 2)
                    beeps.push_back(static_cast<double>(rendered + i) / kRate);
                quiet = loud ? 0 : quiet + 1;
            }
            rendered = due;
        }
    });

    Drawing::Camera camera;
    camera.SetOrthographic(kWidth, kHeight);
    const double cpuStart = CpuSeconds();
    auto next = Clock::now();
    movie->Run();
    while (!movie->IsEndOfStream()) {
        if (!draw) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            continue;
        }
        Bench::DrawMovieFrame(graphics, camera, lock, *board, next);
        ++run.frames;
    }
    run.wall = Since(start);
    run.cpu = CpuSeconds() - cpuStart;
    run.length = movie->GetStopTime();
    movie->Stop();
    done = true;
    output.join();

    // Each flash against the beep nearest to it.
    for (const double flash : flashes) {
        double best = 1e9;
        for (const double beep : beeps)
            if (std::abs(flash - beep) < std::abs(best)) best = flash - beep;
        if (std::abs(best) < 0.5) run.offsets.push_back(best);
    }
    if (flashes.size() != beeps.size())
        std::printf("  (%zu flashes, %zu beeps)\n", flashes.size(), beeps.size());
    boards.DeleteBoard(board);
    movie.reset();
    return run;
}

void Report(const char* name, const Run& run) {
    std::vector<double> size;
    for (const double offset : run.offsets) size.push_back(std::abs(offset));
    double mean = 0;
    for (const double offset : run.offsets) mean += offset;
    if (!run.offsets.empty()) mean /= static_cast<double>(run.offsets.size());
    std::printf("%s: movie %.2f s in %.2f s, %llu frames drawn, CPU %.1f%% of one core\n", name,
                run.length, run.wall, static_cast<unsigned long long>(run.frames),
                100.0 * run.cpu / std::max(run.length, 1e-9));
    std::printf(
        "  flash after beep over %zu seconds: mean %+.1f ms; |offset| median %.1f ms, "
        "95th percentile %.1f ms, max %.1f ms\n",
        run.offsets.size(), 1000 * mean, 1000 * Percentile(size, 0.5),
        1000 * Percentile(size, 0.95), 1000 * Percentile(size, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 60;
    const bool draw = argc <= 2 || std::string(argv[2]) != "nodraw";
    const std::filesystem::path file = MovieFile(seconds);
    if (file.empty()) {
        std::fprintf(stderr, "ffmpeg could not make the movie\n");
        return 1;
    }

    Bench::MovieScreen screen;
    if (!screen.Open("movie bench", kWidth, kHeight)) return 1;
    Report("as it is", Play(file, screen.graphics, draw, false));
    Report("held up 0.6 s and 2.6 s", Play(file, screen.graphics, draw, true));
    return 0;
}
