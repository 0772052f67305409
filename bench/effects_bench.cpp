// The particle and rule-image effects at their working sizes: each drifting particle effect
// at its full count for one frame (update and draw), and one step of the rule-image
// transition over a 1024x576 picture with its drawing (the texture upload included). The CPU
// column is the main thread's; the goal is under 2 ms a frame each.
//
// The overlays: a frame of a play scene's layers (a 1024x576 background and two figures)
// with a blur of the background and with the background wobbling, both held on, as ratios to
// the same frame without overlay; each frame is waited for with glFinish and counted in CPU
// of every thread (llvmpipe rasterises on its own). The goal is a ratio under 1.5. The held
// blur is measured once more over a background that moves every frame: its picture then never
// stands, and the copies are drawn one by one as before.
//
//   SDL_VIDEODRIVER=offscreen bench_effects
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "BenchContent.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoardManager.h"
#include "effects/BlurFamilyEffects.h"
#include "effects/DriftingParticleEffects.h"
#include "effects/TransitionEffect.h"
#include "effects/WaveEffect.h"
#include "io/FileManager.h"
#include "objects/BoardObject.h"
#include "objects/ObjectManager.h"
#include "platform/files.h"
#include "platform/window.h"
#include "scenes/ScenarioScene.h"
#include "setting/SettingManager.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;

// A game tree with the particles' sheets and the transition's pictures, and the services the
// effects reach for.
class World {
public:
    World()
        : m_root(std::filesystem::temp_directory_path() /
                 ("tessel-effects-bench-" + std::to_string(::getpid()))) {
        const auto animation = m_root / "Resource" / "Texture" / "Animation";
        for (const char* name : {"LoveUp01", "sakura_eff_01", "sakura_eff_02", "sakura_eff_04",
                                 "kami01", "kami02", "kami03", "GlowCL00", "LoveUp02"}) {
            Bench::Picture(animation / (std::string(name) + ".png"), 256, 64);
            Bench::WriteObject(animation / (std::string(name) + ".frm"),
                               "frames\nimage " + std::string(name) +
                                   ".png\nsheet 256 64\ncell 64 64\nframe 16\nframe 16\n"
                                   "frame 16\nframe 16\n");
        }
        const auto transition = m_root / "Resource" / "Texture" / "Effect" / "トランジション";
        Bench::Picture(transition / "picture.png", kWidth, kHeight);
        Bench::Picture(transition / "rule.png", kWidth, kHeight);
        Bench::Picture(m_root / "Resource" / "Texture" / "Background" / "stage.png", kWidth,
                       kHeight);
        Bench::Picture(m_root / "Resource" / "Texture" / "Character" / "figure.png", 400, kHeight);

        m_window = Platform::Window::Create("bench", kWidth, kHeight);
        if (!m_window || m_graphics.Initialize(m_window.get(), kWidth, kHeight) != 1) return;
        m_boards = std::make_unique<Drawing::TextureBoardManager>();
        m_files = std::make_unique<IO::FileManager>(*Platform::FromNativePath(m_root.string()) +
                                                    "\\bin\\game");
        Utility::SeedRandom(1);
    }
    ~World() {
        m_files.reset();
        m_boards.reset();
        std::filesystem::remove_all(m_root);
    }
    bool Ready() const { return m_boards != nullptr; }

    // One frame of an effect: its update, then its drawing into the game picture.
    void Frame(Effects::Effect& effect) {
        Platform::GpuDevice& device = *m_graphics.GetDevice();
        effect.Update();
        m_graphics.GetScreen()->BeginRenderTarget(&device);
        Drawing::Camera camera;
        camera.SetOrthographic(kWidth, kHeight);
        camera.Apply(device);
        effect.Draw();
        m_graphics.GetScreen()->EndRenderTarget(&device);
    }
    // Sends what was recorded to GL and waits for it, as presenting does.
    void Flush() {
        m_graphics.GetDevice()->ReadPixels(m_graphics.GetScreen()->GetRenderTarget(),
                                           m_pixels.data(), kWidth * 4);
    }
    // One frame of a scene's layers: their update, their drawing, and the wait for GL.
    void Frame(Objects::ObjectManager& objects) {
        Platform::GpuDevice& device = *m_graphics.GetDevice();
        objects.Update();
        m_graphics.GetScreen()->BeginRenderTarget(&device);
        Drawing::Camera camera;
        camera.SetOrthographic(kWidth, kHeight);
        camera.Apply(device);
        objects.Draw();
        m_graphics.GetScreen()->EndRenderTarget(&device);
        device.Finish();
    }

private:
    std::filesystem::path m_root;
    Setting::SettingManager m_settings;
    std::unique_ptr<Platform::Window> m_window;
    Drawing::DirectXGraphics m_graphics;
    std::unique_ptr<Drawing::TextureBoardManager> m_boards;
    std::unique_ptr<IO::FileManager> m_files;
    std::vector<std::uint32_t> m_pixels = std::vector<std::uint32_t>(kWidth * kHeight);
};

template <typename EffectClass>
void BM_DriftingFrame(benchmark::State& state) {
    World world;
    if (!world.Ready()) {
        state.SkipWithError("no graphics device");
        return;
    }
    EffectClass effect;
    effect.Initialize();
    if (effect.HasGivenUp()) {
        state.SkipWithError("no particles");
        return;
    }
    for (auto _ : state) world.Frame(effect);
    state.counters["particles"] = static_cast<double>(effect.Particles().size());
    effect.Finalize();
}
BENCHMARK(BM_DriftingFrame<Effects::KiraEffect>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriftingFrame<Effects::SakuraEffect>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriftingFrame<Effects::ConfettiEffect>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriftingFrame<Effects::PoltergeistEffect>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DriftingFrame<Effects::TokoyoEffect>)->Unit(benchmark::kMicrosecond);

// A slow conceal (speed 1, a band of 8 rule values) so that every measured frame moves
// pixels; restarted, untimed, when it ends. "frame" also draws the picture and waits for GL
// (which uploads the changed texture); "step" is the calculator's share alone.
std::unique_ptr<Effects::TransitionEffect> StartConceal() {
    auto effect = std::make_unique<Effects::TransitionEffect>();
    effect->m_argument = "picture;rule;1;8;Hide";
    effect->Initialize();
    return effect;
}

void BM_Transition(benchmark::State& state, bool withDrawing) {
    World world;
    if (!world.Ready()) {
        state.SkipWithError("no graphics device");
        return;
    }
    auto effect = StartConceal();
    if (effect->IsFinished()) {
        state.SkipWithError("no transition");
        return;
    }
    for (auto _ : state) {
        if (withDrawing) {
            world.Frame(*effect);
            world.Flush();
        } else {
            effect->Update();
        }
        if (effect->IsFinished()) {
            state.PauseTiming();
            effect->Finalize();
            effect = StartConceal();
            state.ResumeTiming();
        }
    }
    effect->Finalize();
}
BENCHMARK_CAPTURE(BM_Transition, frame, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Transition, step, false)->Unit(benchmark::kMicrosecond);

// A play scene with a background and two figures, each a still image of its layer.
std::unique_ptr<Scenes::ScenarioScene> Stage() {
    auto scene = std::make_unique<Scenes::ScenarioScene>();
    const auto place = [&](int layer, const char* image, int x, int width) {
        auto object = std::make_unique<Objects::BoardObject>();
        object->m_imageName = image;
        object->m_board = {0, 0, width, kHeight};
        object->m_x = static_cast<float>(x);
        object->m_opacity = 255;
        object->Initialize();
        scene->m_objectManager.AddObject(object.release(), layer);
    };
    place(0, "Background\\stage.png", 0, kWidth);
    place(5, "Character\\figure.png", 40, 400);
    place(6, "Character\\figure.png", 584, 400);
    return scene;
}

// The seconds of CPU every thread of the process has used (llvmpipe rasterises on its own).
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The overlay works on the background's layer of one stage and runs, untimed, until it holds
// fully on; each iteration draws a frame of a stage without overlay, then one of that stage.
// "ratio" is the overlay frame's CPU (all threads) over the plain frame's, "wall_ratio" the
// same for the time waited; both frames in one loop, so that both see the same machine.
// The stage's background (layer 0).
Objects::Object* Background(Scenes::ScenarioScene& scene) {
    std::list<Objects::Object*> objects;
    scene.m_objectManager.GetLayerObjects(0, objects);
    return objects.empty() ? nullptr : objects.front();
}

// `Moving`: the background steps a pixel aside and back every frame, in both stages, so that
// nothing drawn under the overlay stays the same from one frame to the next.
template <typename Overlay, bool Moving = false>
void BM_OverlayRatio(benchmark::State& state) {
    World world;
    if (!world.Ready()) {
        state.SkipWithError("no graphics device");
        return;
    }
    std::unique_ptr<Scenes::ScenarioScene> plain = Stage();
    std::unique_ptr<Scenes::ScenarioScene> scene = Stage();
    Objects::ObjectManager& objects = scene->m_objectManager;
    auto overlay = std::make_unique<Overlay>();
    overlay->m_position = Utility::Utf8ToString("背景下");
    overlay->m_owner = scene.get();
    overlay->Initialize();
    const int layer = overlay->GetLayer();
    objects.AddObject(overlay.release(), layer);
    for (int i = 0; i < 200; ++i) objects.Update();

    Objects::Object* const backgrounds[] = {Background(*plain), Background(*scene)};
    double plainCpu = 0, overlayCpu = 0, plainWall = 0, overlayWall = 0;
    for (auto _ : state) {
        if (Moving) {
            for (Objects::Object* background : backgrounds)
                if (background) background->m_x = background->m_x == 0.0f ? 1.0f : 0.0f;
        }
        const double cpu0 = ProcessSeconds(), wall0 = WallSeconds();
        world.Frame(plain->m_objectManager);
        const double cpu1 = ProcessSeconds(), wall1 = WallSeconds();
        world.Frame(objects);
        plainCpu += cpu1 - cpu0;
        plainWall += wall1 - wall0;
        overlayCpu += ProcessSeconds() - cpu1;
        overlayWall += WallSeconds() - wall1;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainCpu * 1e3 / frames;
    state.counters["overlay_ms"] = overlayCpu * 1e3 / frames;
    state.counters["ratio"] = overlayCpu / plainCpu;
    state.counters["wall_ratio"] = overlayWall / plainWall;
    objects.Release();
    plain->m_objectManager.Release();
}
BENCHMARK(BM_OverlayRatio<Effects::BlurEffect>)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_OverlayRatio<Effects::BlurEffect, true>)
    ->Name("BM_OverlayRatio<Effects::BlurEffect>/moving_background")
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_OverlayRatio<Effects::WaveEffect>)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
