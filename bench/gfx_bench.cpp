// The graphics hot paths: a busy frame drawn through the engine's boards against the same
// frame in raw GL, and loading a game-size PNG.
//
//   SDL_VIDEODRIVER=offscreen bench_gfx
//
// The busy frame: 30 quads of mixed sizes (a full-screen background, panels, portraits) and
// 200 32x32 sprites from one sheet, normal blending, into the 1024x576 game picture, waited
// for with glFinish; the CPU column counts every thread of the process (llvmpipe rasterises
// on its own threads), which keeps the comparison fair on a loaded machine. The raw version draws
// the same quads from one prepared vertex buffer with one texture bind and one draw call per quad:
// the least a GL program can do for them (RawGlFrame.h).
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "RawGlFrame.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/Texture.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/window.h"
#include "setting/SettingManager.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;

// One quad of the busy frame: where it goes and which texture rectangle it shows.
struct Sprite {
    int x, y, width, height;
    int texture;  // index into the frame's textures
    int u, v;     // source position
    std::uint8_t opacity;
};

struct TextureSpec {
    int width, height;
};

// Texture 0 the background, 1-3 panels and portraits, 4 the sprite sheet (8x8 cells of 32).
const TextureSpec kTextures[] = {{1024, 576}, {512, 256}, {256, 512}, {300, 200}, {256, 256}};

std::vector<Sprite> BusyFrame() {
    std::vector<Sprite> sprites;
    sprites.push_back({0, 0, 1024, 576, 0, 0, 0, 255});
    std::uint32_t seed = 12345;
    const auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(range));
    };
    for (int i = 1; i < 30; ++i) {
        const int texture = 1 + i % 3;
        const TextureSpec& spec = kTextures[texture];
        sprites.push_back({next(kWidth - 64), next(kHeight - 64), spec.width, spec.height, texture,
                           0, 0, static_cast<std::uint8_t>(128 + next(128))});
    }
    for (int i = 0; i < 200; ++i)
        sprites.push_back(
            {next(kWidth - 32), next(kHeight - 32), 32, 32, 4, 32 * next(8), 32 * next(8), 255});
    return sprites;
}

std::vector<std::uint32_t> TexturePixels(int index) {
    const TextureSpec& spec = kTextures[index];
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(spec.width) * spec.height);
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            pixels[static_cast<std::size_t>(y) * spec.width + x] =
                ((x ^ y) & 16 ? 0xFF000000u : 0xC0000000u) |
                (std::uint32_t(x * 7 + index) << 16 & 0xFF0000) |
                (std::uint32_t(y * 3) << 8 & 0xFF00) | std::uint32_t(index * 40);
    return pixels;
}

// ------------------------------------------------------------------------------- engine

void BM_BusyFrameEngine(benchmark::State& state) {
    Setting::SettingManager settings;
    settings.m_systemSetting.backgroundColor = 0x203040;
    auto window = Platform::Window::Create("bench", kWidth, kHeight);
    Drawing::DirectXGraphics graphics;
    if (!window || !graphics.Initialize(window.get(), kWidth, kHeight)) {
        state.SkipWithError("no graphics device");
        return;
    }
    Platform::GpuDevice& device = *graphics.GetDevice();
    {
        Drawing::TextureBoardManager boards;
        std::vector<Drawing::TextureBoard*> sheets;
        for (int i = 0; i < 5; ++i) {
            Drawing::TextureBoard* sheet =
                boards.CreateBoard(kTextures[i].width, kTextures[i].height, 1);
            const std::vector<std::uint32_t> pixels = TexturePixels(i);
            const auto locked = sheet->GetD3DTexture()->Lock();
            std::memcpy(locked.bits, pixels.data(), pixels.size() * 4);
            sheet->GetD3DTexture()->Unlock();
            sheets.push_back(sheet);
        }
        std::vector<Drawing::TextureBoard*> frame;
        for (const Sprite& s : BusyFrame()) {
            Drawing::TextureBoard* board = boards.CreateBoard(s.width, s.height, 0);
            board->SetTexture(sheets[s.texture]->m_texture);
            board->SetSourcePosition(s.u, s.v);
            board->m_x = s.x;
            board->m_y = s.y;
            board->m_quad->m_opacity = s.opacity;
            frame.push_back(board);
        }
        Drawing::Camera camera;
        camera.SetOrthographic(kWidth, kHeight);
        for (auto _ : state) {
            graphics.GetScreen()->BeginRenderTarget(&device);
            camera.Apply(device);
            for (Drawing::TextureBoard* board : frame) board->Draw();
            graphics.GetScreen()->EndRenderTarget(&device);
            device.Finish();
        }
    }
    state.counters["quads"] = 230;
}
BENCHMARK(BM_BusyFrameEngine)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

// ---------------------------------------------------------------------------------- raw GL

void BM_BusyFrameRawGl(benchmark::State& state) {
    Bench::RawGlFrame gl(kWidth, kHeight);
    if (!gl.IsReady()) {
        state.SkipWithError("no GL context");
        return;
    }
    for (int i = 0; i < 5; ++i)
        gl.AddTexture(kTextures[i].width, kTextures[i].height, TexturePixels(i).data());
    std::vector<Bench::RawGlFrame::Quad> quads;
    for (const Sprite& s : BusyFrame())
        quads.push_back({s.x, s.y, s.width, s.height, s.texture, s.u, s.v, s.opacity});
    gl.SetQuads(std::move(quads));
    for (auto _ : state) gl.Draw();
    state.counters["quads"] = 230;
}
BENCHMARK(BM_BusyFrameRawGl)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

// ------------------------------------------------------------------------------ PNG load

// A game-size background as the game ships them: opaque RGB, soft shading and shapes with
// hard edges; with `grain`, two bits of noise on every channel, which leaves inflate few
// matches to copy (close to its worst case), without it long runs (its best case).
std::string BackgroundPng(bool grain) {
    static std::filesystem::path files[2];
    std::filesystem::path& file = files[grain];
    if (!file.empty()) return file.string();
    std::vector<std::uint8_t> rgb(kWidth * kHeight * 3);
    std::uint32_t seed = 99;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = grain ? static_cast<int>(seed >> 30) : 0;
            const bool shape = ((x / 96) + (y / 64)) % 3 == 0 && (x % 96) > 20;
            std::uint8_t* pixel = &rgb[(y * kWidth + x) * 3];
            pixel[0] = static_cast<std::uint8_t>((shape ? 200 : x / 5) + noise);
            pixel[1] = static_cast<std::uint8_t>((shape ? 90 : y / 3) + noise);
            pixel[2] = static_cast<std::uint8_t>(((x + y) / 7) + noise);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    file = std::filesystem::temp_directory_path() /
           ("tessel-bench-" + std::to_string(::getpid()) + (grain ? "-grain.png" : ".png"));
    png_image_write_to_file(&image, file.string().c_str(), 0, rgb.data(), 0, nullptr);
    std::atexit([] {
        for (const auto& made : files) std::filesystem::remove(made);
    });
    return file.string();
}

void BM_DecodePng1024x576(benchmark::State& state) {
    const std::string path = BackgroundPng(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(Platform::LoadImageFile(path));
    state.counters["file KiB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
}
BENCHMARK(BM_DecodePng1024x576)->ArgName("grain")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadTexturePng1024x576(benchmark::State& state) {
    auto window = Platform::Window::Create("bench", 64, 64);
    Drawing::DirectXGraphics graphics;
    if (!window || !graphics.Initialize(window.get(), 64, 64)) {
        state.SkipWithError("no graphics device");
        return;
    }
    const std::string path = *Platform::FromNativePath(BackgroundPng(state.range(0) != 0));
    for (auto _ : state) {
        Drawing::Texture texture;
        benchmark::DoNotOptimize(texture.LoadFromFile(path));
    }
}
BENCHMARK(BM_LoadTexturePng1024x576)
    ->ArgName("grain")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
