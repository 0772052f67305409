/*
 * Checks DirectXGraphics on a 1024x576 game picture with a known background colour. Every frame's
 * game picture starts cleared to that colour, and CaptureBackBuffer copies it with opaque alpha.
 * ResetDevice switches between windowed and full-screen parameters, with sizes read from manual
 * desktop and window size objects for as long as those exist. Screen::ComputePlacement fits the
 * picture to the full-screen width and centres it vertically. DrawFrame copies the screen target
 * into a black back buffer, so bars and picture can be read back, and a handler counts each time
 * new parameters are chosen.
 */
#include <gtest/gtest.h>

#include <optional>

#include "drawing/DirectXGraphics.h"
#include "drawing/GraphicsFixture.h"
#include "drawing/Screen.h"
#include "platform/window.h"
#include "utility/TextConversion.h"
#include "variable/Preference.h"

namespace {

class DirectXGraphicsTest : public DrawingTest::GraphicsFixture {
protected:
    // Only the RGB part; every comparison masks the alpha byte away first.
    static constexpr std::uint32_t kBackground = 0x336699;
    void SetUp() override {
        // Set before the base SetUp so the graphics object starts with this background. The alpha
        // byte 0xAB never shows up: captures read alpha 255.
        m_settings.m_systemSetting.backgroundColor = 0xAB000000u | kBackground;
        GraphicsFixture::SetUp();
        // Counts each time parameters are chosen, including when they are not yet applied to the
        // device.
        m_graphics->SetParametersChangedHandler([this] { ++m_parameterChanges; });
    }

    // The scene manager's frame: back buffer black, game picture into the screen target,
    // then copied with a camera of the back-buffer size.
    void DrawFrame() {
        // The back buffer is cleared to black first, so anything the placed picture does not cover
        // reads 0 and forms the bars.
        Device().SetRenderTarget(nullptr);
        Device().Clear(0xFF000000);
        BeginFrame();
        EndFrame();
        Drawing::Camera camera;
        // A camera sized to the back buffer lets DrawRenderTarget place the picture in back-buffer
        // pixels.
        camera.SetOrthographic(m_graphics->GetBackBufferWidth(), m_graphics->GetBackBufferHeight());
        camera.Apply(Device());
        Screen().DrawRenderTarget(&Device());
    }

    std::vector<std::uint32_t> ReadBackBuffer() {
        const int width = m_graphics->GetBackBufferWidth();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                          m_graphics->GetBackBufferHeight());
        // The pitch is width * 4 bytes, one 32-bit pixel each, matching the vector's row layout.
        EXPECT_TRUE(Device().ReadPixels(nullptr, pixels.data(), width * 4));
        return pixels;
    }

    Variable::Preference m_preference;
    int m_parameterChanges = 0;
};

TEST_F(DirectXGraphicsTest, EveryFrameStartsFromTheBackgroundColour) {
    BeginFrame();
    EndFrame();
    const std::vector<std::uint32_t> frame = ReadFrame();
    for (const auto& [x, y] : {std::pair{0, 0}, {1023, 0}, {512, 288}, {0, 575}, {1023, 575}})
        EXPECT_EQ(At(frame, x, y) & 0xFFFFFF, kBackground) << x << "," << y;
    // EndFrame leaves the back buffer as the render target again.
    EXPECT_EQ(Device().GetRenderTarget(), nullptr) << "the back buffer is the target again";
}

TEST_F(DirectXGraphicsTest, CaptureCopiesTheGamePictureOpaque) {
    BeginFrame();
    EndFrame();
    // Only withAlpha == 1 gives an A8R8G8B8 texture, while 0 and 2 give X8R8G8B8. In all three,
    // every texel reads 0xFF plus the background colour.
    for (const int withAlpha : {1, 0, 2}) {
        const std::shared_ptr<Platform::GpuTexture> capture =
            m_graphics->CaptureBackBuffer(withAlpha);
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(capture->GetFormat(), withAlpha == 1 ? Platform::TextureFormat::A8R8G8B8
                                                       : Platform::TextureFormat::X8R8G8B8);
        ASSERT_EQ(capture->GetWidth(), 1024);
        ASSERT_EQ(capture->GetHeight(), 576);
        const Platform::GpuTexture::LockedRect locked = capture->Lock();
        int wrong = 0;
        for (int y = 0; y < 576; ++y)
            for (int x = 0; x < 1024; ++x)
                wrong += reinterpret_cast<const std::uint32_t*>(
                             locked.bits + y * locked.pitch)[x] != (0xFF000000u | kBackground);
        capture->Unlock();
        EXPECT_EQ(wrong, 0) << "alpha bytes 255, colour of the picture";
    }
}

TEST_F(DirectXGraphicsTest, FullScreenFitsTheWidthAndCentres) {
    struct Case {
        int width, height;
        Drawing::Screen::Placement placement;
    };
    // The width always fills the screen and the height is width * 576 / 1024, centred vertically.
    // At 1280 wide the height is 720, so top = (1024 - 720) / 2 = 152. At 2560 wide the height is
    // 1440, taller than 1080, so top = -180 and the picture overflows above and below.
    const Case cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},
        {1280, 1024, {0, 152, 1280, 720}},
        {2560, 1080, {0, -180, 2560, 1440}},
        {1920, 1200, {0, 60, 1920, 1080}},
    };
    for (const Case& c : cases) {
        const auto p = Drawing::Screen::ComputePlacement(true, c.width, c.height, 1024, 576);
        EXPECT_EQ(p.left, c.placement.left) << c.width << "x" << c.height;
        EXPECT_EQ(p.top, c.placement.top) << c.width << "x" << c.height;
        EXPECT_EQ(p.width, c.placement.width) << c.width << "x" << c.height;
        EXPECT_EQ(p.height, c.placement.height) << c.width << "x" << c.height;
    }
    // The windowed placement keeps the game's size at top 0 whatever the screen size.
    const auto windowed = Drawing::Screen::ComputePlacement(false, 1920, 1080, 1024, 576);
    EXPECT_EQ(windowed.top, 0);
    EXPECT_EQ(windowed.width, 1024);
}

TEST_F(DirectXGraphicsTest, FullScreenResetDrawsTheFittedPictureWithBars) {
    Platform::ManualDesktopSize desktop({1280, 1024});
    // A window manager grants the window the whole desktop.
    std::optional<Platform::ManualServerClientSize> window(std::in_place, 1280, 1024);
    m_preference.fullscreen = 1;
    // ResetDevice reads the fullscreen preference, so the flag is set first.
    ASSERT_EQ(m_graphics->ResetDevice(), 1);
    EXPECT_FALSE(m_graphics->IsWindowed());
    EXPECT_EQ(m_graphics->GetBackBufferWidth(), 1280);
    EXPECT_EQ(m_graphics->GetBackBufferHeight(), 1024);
    EXPECT_GE(m_parameterChanges, 1);

    DrawFrame();
    const std::vector<std::uint32_t> back = ReadBackBuffer();
    // Samples the centre column, x = 640, of row y.
    const auto row = [&](int y) {
        return back[static_cast<std::size_t>(y) * 1280 + 640] & 0xFFFFFF;
    };
    // The 720-row picture covers rows 152 to 871, so rows 0 to 151 and from 872 down are black
    // bars. Columns 0 and 1279 show that it spans the full width.
    EXPECT_EQ(row(0), 0u);
    EXPECT_EQ(row(151), 0u);
    EXPECT_EQ(row(152), kBackground);
    EXPECT_EQ(row(871), kBackground);
    EXPECT_EQ(row(872), 0u);
    EXPECT_EQ(back[500 * 1280 + 0] & 0xFFFFFF, kBackground);
    EXPECT_EQ(back[500 * 1280 + 1279] & 0xFFFFFF, kBackground);

    // Back to windowed: the picture 1:1 and the window's client area the game size.
    window.reset();
    m_preference.fullscreen = 0;
    ASSERT_EQ(m_graphics->ResetDevice(), 1);
    EXPECT_TRUE(m_graphics->IsWindowed());
    EXPECT_EQ(m_graphics->GetBackBufferWidth(), 1024);
    int width = 0, height = 0;
    // After the windowed reset, the window's client area is back at the game size.
    m_window->GetClientSize(width, height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 576);
    DrawFrame();
    const std::vector<std::uint32_t> windowed = ReadBackBuffer();
    EXPECT_EQ(windowed[0] & 0xFFFFFF, kBackground);
    EXPECT_EQ(windowed.back() & 0xFFFFFF, kBackground);
}

TEST_F(DirectXGraphicsTest, FullScreenTakesTheSizeTheWindowReallyGets) {
    // No window manager: the window keeps the game's size, and so does the back buffer, which
    // then shows the picture 1:1 rather than a corner of a desktop-sized one.
    Platform::ManualDesktopSize desktop({1280, 800});
    // The window reports the game's size, so the full-screen back buffer follows the window rather
    // than the 1280x800 desktop.
    std::optional<Platform::ManualServerClientSize> window(std::in_place, 1024, 576);
    m_preference.fullscreen = 1;
    ASSERT_EQ(m_graphics->ResetDevice(), 1);
    EXPECT_FALSE(m_graphics->IsWindowed());
    EXPECT_EQ(m_graphics->GetBackBufferWidth(), 1024);
    EXPECT_EQ(m_graphics->GetBackBufferHeight(), 576);
    EXPECT_EQ(Device().GetParameters().backBufferWidth, 1024);
    DrawFrame();
    const std::vector<std::uint32_t> back = ReadBackBuffer();
    EXPECT_EQ(back.front() & 0xFFFFFF, kBackground);
    EXPECT_EQ(back.back() & 0xFFFFFF, kBackground);

    m_parameterChanges = 0;
    // The window still matches the back buffer, so no new parameters are chosen.
    m_graphics->FollowWindowSize();
    EXPECT_EQ(m_parameterChanges, 0) << "the size is the window's";

    // A window manager grants full screen a moment later: the next frame follows.
    window.emplace(1280, 800);
    // Once the window reports 1280x800, one change is recorded. The back buffer takes that size
    // only at the next ResetDevice.
    m_graphics->FollowWindowSize();
    EXPECT_EQ(m_parameterChanges, 1);
    ASSERT_EQ(m_graphics->ResetDevice(), 1);
    EXPECT_EQ(m_graphics->GetBackBufferWidth(), 1280);
    EXPECT_EQ(m_graphics->GetBackBufferHeight(), 800);
    m_parameterChanges = 0;
    m_graphics->FollowWindowSize();
    EXPECT_EQ(m_parameterChanges, 0);

    window.reset();
    m_preference.fullscreen = 0;
    ASSERT_EQ(m_graphics->ResetDevice(), 1);
    m_graphics->FollowWindowSize();
    EXPECT_EQ(m_graphics->GetBackBufferWidth(), 1024) << "a window keeps the game's size";
}

TEST_F(DirectXGraphicsTest, DesktopSmallerThanTheGameRefusesFullScreen) {
    // The desktop is narrower than the game's 1024 pixels. SetFullScreenParameters returns 0,
    // applies the windowed parameters as its one change and logs a refusal message.
    Platform::ManualDesktopSize desktop({800, 600});
    m_parameterChanges = 0;
    EXPECT_EQ(m_graphics->SetFullScreenParameters(), 0);
    EXPECT_TRUE(m_graphics->IsWindowed());
    EXPECT_EQ(m_graphics->GetBackBufferWidth(), 1024);
    EXPECT_EQ(m_parameterChanges, 1) << "the windowed parameters were applied";
    EXPECT_NE(Log().find(Utility::Utf8ToString("フルスクリーン化できません")), std::string::npos);
}

TEST_F(DirectXGraphicsTest, ParameterChangesOnlyClearTheReadyFlagUntilTheReset) {
    Platform::ManualDesktopSize desktop({1920, 1080});
    m_parameterChanges = 0;
    // Full screen is accepted and the back-buffer width already reports 1920. The device
    // parameters stay windowed until a reset applies them, and choosing windowed parameters again
    // counts as a second change.
    EXPECT_EQ(m_graphics->SetFullScreenParameters(), 1);
    EXPECT_EQ(m_parameterChanges, 1);
    EXPECT_EQ(m_graphics->GetBackBufferWidth(), 1920);
    // Nothing was applied yet: the device still presents the windowed back buffer.
    EXPECT_TRUE(Device().GetParameters().windowed);
    m_graphics->SetWindowedParameters();
    EXPECT_EQ(m_parameterChanges, 2);
}

TEST_F(DirectXGraphicsTest, AFailedResetIsReportedAndTriedAgain) {
    Platform::ManualDesktopSize desktop({20000, 12000});  // beyond any texture size
    m_preference.fullscreen = 1;
    // A back buffer this large fails the reset, which returns 0 and logs the result. The windowed
    // reset that follows succeeds, and frames draw normally again.
    EXPECT_EQ(m_graphics->ResetDevice(), 0);
    EXPECT_NE(Log().find("reset:other result\n"), std::string::npos);
    m_preference.fullscreen = 0;
    ASSERT_EQ(m_graphics->ResetDevice(), 1);
    BeginFrame();
    EndFrame();
    EXPECT_EQ(At(ReadFrame(), 5, 5) & 0xFFFFFF, kBackground);
}

TEST_F(DirectXGraphicsTest, ReleaseLeavesNothingToDrawWith) {
    // After Release there is no device. Capture returns null, reset returns 0, and creating a
    // board fails at its vertex buffer, with that failure logged.
    m_graphics->Release();
    EXPECT_EQ(m_graphics->GetDevice(), nullptr);
    EXPECT_EQ(m_graphics->CaptureBackBuffer(1), nullptr);
    EXPECT_EQ(m_graphics->ResetDevice(), 0);
    EXPECT_EQ(m_boards->CreateBoard(4, 4, 0), nullptr);
    EXPECT_NE(Log().find("Vertex: create vertexBuffer failed.\n"), std::string::npos);
}

}  // namespace
