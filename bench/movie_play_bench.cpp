// A movie played in a real window with its sound on the real sound device, as the engine's
// movie scene plays it: decoded and timed by the movie code, uploaded through the frame
// texture, drawn every 60 Hz frame. Measures nothing itself: bench/movie_sync/run.sh records
// the screen and the sound output together and finds how far each flash is from its beep.
//
//   bench_movie_play FILE   (SDL_AUDIODRIVER chooses the sound driver)
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>

#include "MovieScreen.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/MovieRenderer.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "platform/movie.h"
#include "platform/sound.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_movie_play FILE\n");
        return 2;
    }
    std::string error;
    auto sound = Platform::SoundDevice::Open(error);
    if (!sound) return 1;
    // Opened first for its size: the window is the movie's.
    auto movie = Platform::Movie::OpenFile(argv[1], false, sound.get(), error);
    if (!movie) {
        std::fprintf(stderr, "movie: %s\n", error.c_str());
        return 1;
    }
    const int width = movie->GetWidth();
    const int height = movie->GetHeight();

    Bench::MovieScreen screen;
    if (!screen.Open("movie play bench", width, height)) return 1;
    screen.window->Show();
    Drawing::DirectXGraphics& graphics = screen.graphics;
    Platform::GpuDevice& device = *graphics.GetDevice();
    Drawing::TextureBoardManager boards;
    std::mutex lock;
    Drawing::MovieWriter writer(0);
    writer.SetMediaType(device, width, height);
    movie->SetFrameSink(&lock,
                        [&](const Platform::MovieFrame& frame) { writer.DoRenderSample(frame); });
    Drawing::TextureBoard* board =
        boards.CreateBoardForTexture(width, height, width, height, writer.GetTexture());
    Drawing::Camera camera;
    camera.SetOrthographic(width, height);

    // A second of the first picture before the movie runs, so that the recording has begun.
    const auto start = std::chrono::steady_clock::now();
    auto next = start;
    bool running = false;
    while (!movie->IsEndOfStream()) {
        if (!running && std::chrono::steady_clock::now() - start >= std::chrono::seconds(1)) {
            movie->Run();
            running = true;
        }
        Bench::DrawMovieFrame(graphics, camera, lock, *board, next);
    }
    movie->Stop();
    boards.DeleteBoard(board);
    movie.reset();
    return 0;
}
