// A headless graphics device of a given game size, with the settings, the debug log and the
// board manager the drawing code reaches for, and helpers that draw a frame into the screen
// target and read its pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "debug/DebugManager.h"
#include "drawing/Camera.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/Screen.h"
#include "drawing/TextureBoardManager.h"
#include "platform/window.h"
#include "setting/SettingManager.h"

namespace DrawingTest {

// One BGRA pixel as read back: 0xAARRGGBB.
inline std::uint32_t Red(std::uint32_t p) { return (p >> 16) & 0xFF; }
inline std::uint32_t Green(std::uint32_t p) { return (p >> 8) & 0xFF; }
inline std::uint32_t Blue(std::uint32_t p) { return p & 0xFF; }

class GraphicsFixture : public testing::Test {
protected:
    explicit GraphicsFixture(int width = 1024, int height = 576)
        : m_width(width), m_height(height) {}

    void SetUp() override {
        m_settings.m_systemSetting.window.size = {m_width, m_height};
        m_settings.m_systemSetting.debugWindow = 1;  // keeps the debug log's lines
        m_debug.OpenDialog(nullptr);
        m_window = Platform::Window::Create("drawing", m_width, m_height);
        ASSERT_TRUE(m_window);
        m_graphics = std::make_unique<Drawing::DirectXGraphics>();
        ASSERT_EQ(m_graphics->Initialize(m_window.get(), m_width, m_height), 1);
        m_boards = std::make_unique<Drawing::TextureBoardManager>();
    }

    void TearDown() override {
        m_boards.reset();
        m_graphics.reset();
        m_window.reset();
    }

    Platform::GpuDevice& Device() { return *m_graphics->GetDevice(); }
    Drawing::Screen& Screen() { return *m_graphics->GetScreen(); }
    std::string Log() const {
        return m_debug.GetDialog() ? m_debug.GetDialog()->GetLogText() : std::string();
    }

    // Starts drawing into the screen target (cleared to the background colour) with a camera
    // of the game size.
    void BeginFrame() {
        ASSERT_EQ(Screen().BeginRenderTarget(&Device()), 1);
        Drawing::Camera camera;
        camera.SetOrthographic(m_width, m_height);
        camera.Apply(Device());
    }
    void EndFrame() { Screen().EndRenderTarget(&Device()); }

    // The screen target's pixels, top-down.
    std::vector<std::uint32_t> ReadFrame() {
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(m_width) * m_height);
        EXPECT_TRUE(Device().ReadPixels(Screen().GetRenderTarget(), pixels.data(), m_width * 4));
        return pixels;
    }
    std::uint32_t At(const std::vector<std::uint32_t>& frame, int x, int y) const {
        return frame[static_cast<std::size_t>(y) * m_width + x];
    }

    // A board with a texture of its own size whose texel (x, y) is Texel(x, y).
    Drawing::TextureBoard* PatternBoard(int width, int height);
    static std::uint32_t Texel(int x, int y) {
        return 0xFF000000u | 0x800000u | (static_cast<std::uint32_t>(y & 0xFF) << 8) |
               static_cast<std::uint32_t>(x & 0xFF);
    }
    // Fills a board's texture with one colour.
    static void Fill(Drawing::TextureBoard& board, std::uint32_t color);
    // Writes a PNG whose pixel (x, y) is Texel(x + seed, y), creating its folders.
    static void WritePattern(const std::filesystem::path& file, int width, int height,
                             int seed = 0);

    const int m_width;
    const int m_height;
    Setting::SettingManager m_settings;
    Debug::DebugManager m_debug;
    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Drawing::DirectXGraphics> m_graphics;
    std::unique_ptr<Drawing::TextureBoardManager> m_boards;
};

}  // namespace DrawingTest
