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
// the least a GL program can do for them.
#include <GL/glcorearb.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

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

// clang-format off
#define RAW_GL(X)                                                                                  \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                                           \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                                           \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                                   \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                                   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                                         \
    X(PFNGLVIEWPORTPROC, Viewport)                                                                 \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                             \
    X(PFNGLCLEARPROC, Clear)                                                                       \
    X(PFNGLENABLEPROC, Enable)                                                                     \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                                               \
    X(PFNGLCREATESHADERPROC, CreateShader)                                                         \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                                         \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                                         \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                                           \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                             \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                                   \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                                   \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                             \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                             \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                                           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                   \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                             \
    X(PFNGLFINISHPROC, Finish)
// clang-format on

struct RawGl {
#define RAW_GL_DECLARE(type, name) type name = nullptr;
    RAW_GL(RAW_GL_DECLARE)
#undef RAW_GL_DECLARE
    bool Load() {
#define RAW_GL_LOAD(type, name) \
    if (!(name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)))) return false;
        RAW_GL(RAW_GL_LOAD)
#undef RAW_GL_LOAD
        return true;
    }
};

const char* const kRawVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_texCoord;
layout(location = 2) in vec4 a_color;
out vec2 v_texCoord;
out vec4 v_color;
void main() {
    gl_Position = vec4(a_position.x / 512.0 - 1.0, a_position.y / 288.0 - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";
const char* const kRawFragment = R"(#version 330 core
uniform sampler2D u_texture;
in vec2 v_texCoord;
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_texCoord); }
)";

void BM_BusyFrameRawGl(benchmark::State& state) {
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window =
        SDL_CreateWindow("raw", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    RawGl gl;
    if (!context || !gl.Load()) {
        state.SkipWithError("no GL context");
        return;
    }
    GLuint textures[5];
    gl.GenTextures(5, textures);
    for (int i = 0; i < 5; ++i) {
        gl.BindTexture(GL_TEXTURE_2D, textures[i]);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const std::vector<std::uint32_t> pixels = TexturePixels(i);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextures[i].width, kTextures[i].height, 0,
                      GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    }
    GLuint target, framebuffer;
    gl.GenTextures(1, &target);
    gl.BindTexture(GL_TEXTURE_2D, target);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                  nullptr);
    gl.GenFramebuffers(1, &framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);

    const GLuint program = gl.CreateProgram();
    for (const auto& [kind, source] :
         {std::pair{GL_VERTEX_SHADER, kRawVertex}, std::pair{GL_FRAGMENT_SHADER, kRawFragment}}) {
        const GLuint shader = gl.CreateShader(kind);
        gl.ShaderSource(shader, 1, &source, nullptr);
        gl.CompileShader(shader);
        gl.AttachShader(program, shader);
    }
    gl.LinkProgram(program);
    gl.UseProgram(program);

    struct RawVertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };
    const std::vector<Sprite> sprites = BusyFrame();
    std::vector<RawVertex> vertices;
    for (const Sprite& s : sprites) {
        const TextureSpec& spec = kTextures[s.texture];
        const float l = float(s.x), t = float(s.y), r = float(s.x + s.width),
                    b = float(s.y + s.height);
        const float u0 = float(s.u) / spec.width, v0 = float(s.v) / spec.height;
        const float u1 = float(s.u + s.width) / spec.width,
                    v1 = float(s.v + s.height) / spec.height;
        const std::uint8_t a = s.opacity;
        for (const RawVertex& v :
             {RawVertex{r, t, u1, v0, 255, 255, 255, a}, RawVertex{r, b, u1, v1, 255, 255, 255, a},
              RawVertex{l, t, u0, v0, 255, 255, 255, a}, RawVertex{l, b, u0, v1, 255, 255, 255, a}})
            vertices.push_back(v);
    }
    GLuint vertexArray, buffer;
    gl.GenVertexArrays(1, &vertexArray);
    gl.BindVertexArray(vertexArray);
    gl.GenBuffers(1, &buffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.BufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(RawVertex), vertices.data(),
                  GL_STATIC_DRAW);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), nullptr);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(RawVertex), reinterpret_cast<void*>(8));
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(RawVertex),
                           reinterpret_cast<void*>(16));
    for (GLuint i = 0; i < 3; ++i) gl.EnableVertexAttribArray(i);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.Viewport(0, 0, kWidth, kHeight);

    for (auto _ : state) {
        gl.ClearColor(0.125f, 0.1875f, 0.25f, 0.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        for (std::size_t i = 0; i < sprites.size(); ++i) {
            gl.BindTexture(GL_TEXTURE_2D, textures[sprites[i].texture]);
            gl.DrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(i * 4), 4);
        }
        gl.Finish();
    }
    state.counters["quads"] = 230;
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
