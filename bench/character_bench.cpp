// Composing a character picture on the CPU after a face change: clear, base, mouth, eyes and
// face blended into a 512x1024 texture.
//
//   SDL_VIDEODRIVER=offscreen bench_character
//
// The goal is under 1 ms a composition, so that an expression change or a blink step never
// costs a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoardManager.h"
#include "io/FileManager.h"
#include "objects/Character.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/window.h"
#include "setting/SettingManager.h"

namespace {

constexpr int kImageWidth = 1024;
constexpr int kImageHeight = 1024;

void AddSet(Objects::CharacterBodyParts& part, int x, int y, std::vector<Objects::Board> frames) {
    auto set = std::make_unique<Objects::BodyParts>();
    set->m_x = x;
    set->m_y = y;
    for (const Objects::Board& frame : frames) {
        set->m_frames.push_back(std::make_unique<Objects::Board>(frame));
    }
    part.m_sets.push_back(std::move(set));
}

// Like a drawn figure: an opaque body (an ellipse filling the base picture on the left half)
// with a soft edge, transparent around it; the parts, cut from the right half, are opaque
// blobs on transparent ground as well.
void WriteImage(const std::filesystem::path& file) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kImageWidth) * kImageHeight);
    for (int y = 0; y < kImageHeight; ++y) {
        for (int x = 0; x < kImageWidth; ++x) {
            // Distance from the centre of the 512x1024 cell, or of the 32-pixel part cell.
            const bool base = x < 512;
            const double dx = base ? (x - 256) / 240.0 : ((x % 32) - 16) / 14.0;
            const double dy = base ? (y - 512) / 500.0 : ((y % 32) - 16) / 14.0;
            const double d = dx * dx + dy * dy;
            const double edge = (1.0 - d) * 20.0;
            const auto alpha = static_cast<std::uint32_t>(edge <= 0   ? 0
                                                          : edge >= 1 ? 255
                                                                      : edge * 255);
            pixels[static_cast<std::size_t>(y) * kImageWidth + x] =
                (alpha << 24) | static_cast<std::uint32_t>((x * 3 + y * 5) & 0xFFFFFF);
        }
    }
    std::filesystem::create_directories(file.parent_path());
    Platform::SavePng(file.string(), pixels.data(), kImageWidth, kImageHeight, kImageWidth * 4);
}

void BM_ComposeAfterFaceChange(benchmark::State& state) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("tessel-character-bench-" + std::to_string(::getpid()));
    WriteImage(root / "Resource" / "Texture" / "Character" / "hero.png");

    Setting::SettingManager settings;
    auto window = Platform::Window::Create("bench", 64, 64);
    Drawing::DirectXGraphics graphics;
    if (!window || graphics.Initialize(window.get(), 64, 64) != 1) {
        state.SkipWithError("no graphics device");
        return;
    }
    Drawing::TextureBoardManager boards;
    IO::FileManager files(*Platform::FromNativePath(root.string()) + "\\bin\\game");

    auto character = std::make_unique<Objects::Character>();
    character->m_imageName = "hero.png";
    character->m_baseRectangle = Objects::Board(0, 0, 512, 1024);
    for (int face = 0; face < 2; ++face) {
        AddSet(character->m_face, 192, 160, {Objects::Board(512 + 128 * face, 0, 128, 128)});
        AddSet(character->m_eyes, 200, 200,
               {Objects::Board(512, 128 + 48 * face, 96, 48),
                Objects::Board(608, 128 + 48 * face, 96, 48)});
        AddSet(character->m_mouth, 224, 280,
               {Objects::Board(512, 256 + 32 * face, 64, 32),
                Objects::Board(576, 256 + 32 * face, 64, 32),
                Objects::Board(640, 256 + 32 * face, 64, 32)});
    }
    character->Initialize();
    if (!character->m_composedQuad) {
        state.SkipWithError("no character picture");
        return;
    }
    int face = 0;
    for (auto _ : state) {
        character->SetFace(face);
        face ^= 1;
        if (character->TakeDirtyFlags()) character->Compose();
    }
    character.reset();
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_ComposeAfterFaceChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
