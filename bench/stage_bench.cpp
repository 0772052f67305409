// A busy stage of the sample game drawn through the engine against the same quads in raw GL:
// two backgrounds (the upper one half transparent), three characters and ten accessories,
// placed by the stage commands' builders from the built game tree, into the 1024x576 game
// picture, waited for with glFinish. The characters' pictures are composed once before the
// timing, as they are while nothing on them changes.
//
//   SDL_VIDEODRIVER=offscreen bench_stage
//
// Goal: the engine's frame no more than 1.3 times the raw frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RawGlFrame.h"
#include "controls/Accessory.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoardManager.h"
#include "io/FileManager.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/ObjectManager.h"
#include "platform/files.h"
#include "platform/window.h"
#include "scenario/AccessoryCommand.h"
#include "scenario/SetCommand.h"
#include "scenes/ScenarioScene.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr int kAccessories = 10;

int Layer(const char* utf8) {
    return Objects::ObjectManager::LayerIndexFromName(Utility::Utf8ToString(utf8));
}

// The sample's settings and pictures, a device and a play scene holding the stage.
struct Stage {
    Stage() : files(*Platform::FromNativePath(TESSEL_GAME_DIR "/bin/quenvale")) {
        settings.Load();
        window = Platform::Window::Create("bench", kWidth, kHeight);
        ready = window && graphics.Initialize(window.get(), kWidth, kHeight) == 1;
        if (!ready) return;
        boards = std::make_unique<Drawing::TextureBoardManager>();
        scene = std::make_unique<Scenes::ScenarioScene>();
        Objects::ObjectManager* layers = &scene->m_objectManager;
        Objects::ObjectManager::SetCurrent(layers);
        using Scenario::SetCommand;
        ready = SetCommand::CreateBackground("town.png", Layer("背景下"), 0, 0, layers, 255) &&
                SetCommand::CreateBackground("river.png", Layer("背景上"), 0, 0, layers, 128);
        for (const auto& [name, layer] :
             {std::pair{"mina", "立ち絵左"}, std::pair{"yui", "立ち絵右"},
              std::pair{"hero", "立ち絵中"}})
            ready =
                ready && SetCommand::CreateCharacter(layers, name, Layer(layer), scene.get(), 1);
        for (int i = 0; i < kAccessories; ++i)
            ready = ready && Scenario::AccessoryCommand::CreateAccessory(
                                 layers, scene.get(), "lantern", Layer("立ち絵１"), true,
                                 60 + 96 * i, true, 80 + 30 * (i % 3), 0, 0, "", "");
        // Fades in, then every character composes its picture once.
        for (int frame = 0; frame < 20; ++frame) layers->Update();
        Draw();
    }
    ~Stage() {
        scene.reset();
        boards.reset();
        Objects::ObjectManager::SetCurrent(nullptr);
    }

    void Draw() {
        Platform::GpuDevice& device = *graphics.GetDevice();
        graphics.GetScreen()->BeginRenderTarget(&device);
        Drawing::Camera camera;
        camera.SetOrthographic(kWidth, kHeight);
        camera.Apply(device);
        scene->m_objectManager.Draw();
        graphics.GetScreen()->EndRenderTarget(&device);
        device.Finish();
    }

    // Where the engine draws its quads, one per object, in drawing order.
    std::vector<Bench::RawGlFrame::Quad> Quads() const {
        std::vector<Bench::RawGlFrame::Quad> quads;
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer)
            for (const auto& object : *scene->m_objectManager.GetLayer(layer))
                quads.push_back({static_cast<int>(object->m_x + object->m_offsetX),
                                 static_cast<int>(object->m_y + object->m_offsetY),
                                 object->GetWidth(), object->GetHeight(), 0, 0, 0,
                                 static_cast<std::uint8_t>(object->m_opacity)});
        return quads;
    }

    Setting::SettingManager settings;
    IO::FileManager files;
    std::unique_ptr<Platform::Window> window;
    Drawing::DirectXGraphics graphics;
    std::unique_ptr<Drawing::TextureBoardManager> boards;
    std::unique_ptr<Scenes::ScenarioScene> scene;
    bool ready = false;
};

void BM_StageEngine(benchmark::State& state) {
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("no device or no sample game tree");
        return;
    }
    for (auto _ : state) stage.Draw();
    state.counters["objects"] = 2 + 3 + kAccessories;
}
BENCHMARK(BM_StageEngine)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

void BM_StageRawGl(benchmark::State& state) {
    std::vector<Bench::RawGlFrame::Quad> quads;
    {
        // The stage's device goes before the raw context is made.
        Stage stage;
        if (!stage.ready) {
            state.SkipWithError("no device or no sample game tree");
            return;
        }
        quads = stage.Quads();
    }
    Bench::RawGlFrame gl(kWidth, kHeight);
    if (!gl.IsReady()) {
        state.SkipWithError("no GL context");
        return;
    }
    // Each quad has a texture of its own of its size, as each object has.
    for (Bench::RawGlFrame::Quad& quad : quads) {
        const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(quad.width) * quad.height,
                                                0xC0806040u);
        quad.texture = gl.AddTexture(quad.width, quad.height, pixels.data());
    }
    gl.SetQuads(std::move(quads));
    for (auto _ : state) gl.Draw();
    state.counters["objects"] = 2 + 3 + kAccessories;
}
BENCHMARK(BM_StageRawGl)->Unit(benchmark::kMillisecond)->MinTime(3.0)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
