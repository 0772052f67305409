// Text rendering: a message page of 120 letters with outline and shadow, each letter measured
// and rendered into a texture of its own, and the memory those textures take.
//
//   SDL_VIDEODRIVER=offscreen bench_text
//
// The page is four lines of 30 letters, mixed kana, kanji and ASCII, at the message window's
// 22 points. "Page" adds the letters (measure, board, glyph path into the texture's CPU copy);
// "PageFirstFrame" also draws the page once, which uploads every texture. The goal is under
// 4 ms for a page, so that one never drops a frame at 60 fps. The counter "bytes/letter" is
// the size of one letter's texture (A8R8G8B8; the device keeps a CPU copy of the same size).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "objects/Text.h"
#include "platform/window.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr int kLetters = 120;

std::string Page() {
    const std::string line =
        Utility::Utf8ToString("今日は晴れ。Tessel の文字を描く速さを測りますね皆さん");
    std::string page;
    for (int row = 0; row < 4; ++row) page += line + "<br>";
    return page;
}

// A device, the board manager and the options a text reads; null members when there is no
// device.
struct Stage {
    Setting::SettingManager settings;
    Variable::Preference preference;
    std::unique_ptr<Platform::Window> window = Platform::Window::Create("bench", kWidth, kHeight);
    Drawing::DirectXGraphics graphics;
    std::unique_ptr<Drawing::TextureBoardManager> boards;
    std::vector<std::uint32_t> frame = std::vector<std::uint32_t>(kWidth * kHeight);

    bool Open() {
        if (!window || !graphics.Initialize(window.get(), kWidth, kHeight)) return false;
        boards = std::make_unique<Drawing::TextureBoardManager>();
        return true;
    }
    void DrawFrame(Objects::Text& text) {
        Platform::GpuDevice& device = *graphics.GetDevice();
        graphics.GetScreen()->BeginRenderTarget(&device);
        Drawing::Camera camera;
        camera.SetOrthographic(kWidth, kHeight);
        camera.Apply(device);
        text.Draw();
        graphics.GetScreen()->EndRenderTarget(&device);
        // Reading the picture back waits for the GPU.
        device.ReadPixels(graphics.GetScreen()->GetRenderTarget(), frame.data(), kWidth * 4);
    }
};

void RunPage(benchmark::State& state, bool draw) {
    Stage stage;
    if (!stage.Open()) {
        state.SkipWithError("no graphics device");
        return;
    }
    const std::string page = Page();
    Objects::Text text;
    text.m_x = 40;
    text.m_y = 400;
    std::size_t letters = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        text.Clear();
        text.SetStyledText(page, "IPAGothic22", 0xFFFFFFFF, 1, 1, 0xFFFFFFFF, 0xFF000000,
                           0xFF402010);
        if (draw) stage.DrawFrame(text);
        state.PauseTiming();
        letters = text.GetLetters().size();
        bytes = 0;
        for (const auto& letter : text.GetLetters())
            if (letter->m_board) bytes += std::size_t(letter->GetWidth()) * letter->GetHeight() * 4;
        state.ResumeTiming();
    }
    if (letters != kLetters) state.SkipWithError("the page is not 120 letters");
    state.counters["letters"] = static_cast<double>(letters);
    state.counters["bytes/letter"] = letters ? static_cast<double>(bytes) / letters : 0;
}

void BM_TextPage(benchmark::State& state) { RunPage(state, false); }
void BM_TextPageFirstFrame(benchmark::State& state) { RunPage(state, true); }

BENCHMARK(BM_TextPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextPageFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
