// Loading a screen layout of 30 parts: 20 image boards from three sheets, 8 buttons, a
// scrollbar and an accessory with an animation, from loose files in a scratch game tree.
//
//   SDL_VIDEODRIVER=offscreen bench_layout
//
// "cold" decodes the sheets on every load, as a screen's first appearance does; "warm" keeps
// one board of each sheet alive so that the load shares the textures and measures the files,
// the objects and their quads.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchContent.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "io/FileManager.h"
#include "objects/LayoutLoader.h"
#include "objects/LayoutObject.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/window.h"
#include "setting/SettingManager.h"

namespace {

namespace fs = std::filesystem;

// Writes the tree; the layout is Resource/Layout/bench.tslay.
bool MakeTree(const fs::path& root) {
    const fs::path texture = root / "Resource" / "Texture";
    const fs::path object = root / "Resource" / "Object";
    // The && chain stops at the first picture that fails to write, so made stays false and the
    // caller skips the benchmark instead of timing a broken tree.
    bool made = Bench::Picture(texture / "UI" / "panels.png", 512, 512) &&
                Bench::Picture(texture / "UI" / "icons.png", 256, 256) &&
                Bench::Picture(texture / "UI" / "buttons.png", 800, 192) &&
                Bench::Picture(texture / "Accessory" / "lamp.png", 128, 64);
    std::string layout = "layout\n";
    for (int i = 0; i < 20; ++i) {
        // Parts cycle through the sheets by i % 3, so the 20 parts give 7 on panels, 7 on icons
        // and 6 on buttons.
        const char* sheet = i % 3 == 0 ? "panels.png" : i % 3 == 1 ? "icons.png" : "buttons.png";
        // Part i sits at (20i, 10i) and shows the 128x64 rectangle at its sheet's origin; for
        // example, part5 goes to 100 50.
        layout += "board part" + std::to_string(i) + " " + std::to_string(20 * i) + " " +
                  std::to_string(10 * i) + " " + sheet + " 0 0 128 64\n";
    }
    for (int i = 0; i < 8; ++i) {
        // v picks a 48-pixel row of the buttons sheet; for example, i=5 gives 48*(5%4)=48. The
        // four states sit at x 0, 200, 400 and 600, so together they cover the sheet's 800 by 192
        // pixels.
        const std::string v = std::to_string(48 * (i % 4));
        made = made && Bench::WriteObject(object / "UI" / ("b" + std::to_string(i) + ".tsobj"),
                                          "button\nname b" + std::to_string(i) +
                                              "\nimage buttons.png\nsound click\nnormal 0 " + v +
                                              " 200 48\nhover 200 " + v + " 200 48\npressed 400 " +
                                              v + " 200 48\ndisabled 600 " + v + " 200 48\n");
        // Buttons line up along y 500 at x 0, 100, …, 700, and each one gets a different suffix
        // after the #.
        layout += "button " + std::to_string(100 * i) + " 500 b" + std::to_string(i) +
                  ".tsobj#menu" + std::to_string(i) + "\n";
    }
    made =
        made &&
        Bench::WriteObject(
            object / "UI" / "bar.tsobj",
            "scrollbar\nname bar\nimage icons.png\norientation vertical\nmin 0\nmax 200\n"
            "track 0 0 16 240\nthumb 16 0 16 32\ndrag 32 0 16 32\n") &&
        Bench::WriteObject(object / "Accessory" / "lamp.tsobj",
                           "accessory\nname lamp\nimage lamp.png\nanchor 32 -32\nboard 0 0 64 64\n"
                           "animation flame 24 -10\npart 4 64 0 16 16\npart 4 80 0 16 16\n");
    // These are parts 29 and 30. The layout file is written last, and only if every earlier file
    // was written.
    layout += "scrollbar 980 80 bar.tsobj\naccessory 860 120 lamp.tsobj\n";
    return made && Bench::WriteObject(root / "Resource" / "Layout" / "bench.tslay", layout);
}

void BM_LoadLayout30Parts(benchmark::State& state) {
    // The process id keeps benchmark processes that run at once out of each other's trees, and
    // remove_all clears anything left under the same name.
    const fs::path root =
        fs::temp_directory_path() / ("tessel-layout-bench-" + std::to_string(::getpid()));
    fs::remove_all(root);
    if (!MakeTree(root)) {
        state.SkipWithError("cannot write the scratch tree");
        return;
    }
    Setting::SettingManager settings;
    IO::FileManager files(*Platform::FromNativePath((root / "bin" / "game").string()));
    auto window = Platform::Window::Create("bench", 1024, 576);
    Drawing::DirectXGraphics graphics;
    if (!window || !graphics.Initialize(window.get(), 1024, 576)) {
        state.SkipWithError("no graphics device");
        return;
    }
    {
        // The inner block destroys the boards and the loaded layouts before the scratch tree is
        // removed below.
        Drawing::TextureBoardManager boards;
        const std::string ui = files.GetPath(IO::FileManager::Texture) + "UI\\";
        // With warm set, these four 1x1 boards outlive every iteration, so each load finds the
        // sheet textures already held.
        if (state.range(0) == 1) {
            for (const char* sheet : {"panels.png", "icons.png", "buttons.png"})
                boards.CreateBoardWithImage(1, 1, ui + sheet);
            boards.CreateBoardWithImage(
                1, 1, files.GetPath(IO::FileManager::Texture) + "Accessory\\lamp.png");
        }
        // parts keeps the count from the last iteration; a layout read in full gives 20 + 8 + 2 =
        // 30.
        std::size_t parts = 0;
        for (auto _ : state) {
            Objects::LayoutObject layout;
            Objects::LayoutLoader().Load("bench", layout);
            parts = layout.GetParts().size();
            // Finalize runs inside the timed loop, so its cost counts toward each load.
            layout.Finalize();
        }
        state.counters["parts"] = static_cast<double>(parts);
    }
    fs::remove_all(root);
}
// Arg 0 runs cold and Arg 1 runs warm.
BENCHMARK(BM_LoadLayout30Parts)->ArgName("warm")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
