#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "platform/check.h"
#include "platform/frame_lock.h"
#include "platform/gpu.h"
#include "platform/window.h"

namespace {

Platform::Matrix4 Identity() {
    Platform::Matrix4 m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    return m;
}

// Pixels 0..w and 0..h, y downward: the projection the engine's cameras use.
Platform::Matrix4 PixelProjection(float width, float height) {
    Platform::Matrix4 m = Identity();
    m.m[0][0] = 2.0f / width;
    m.m[1][1] = -2.0f / height;
    m.m[3][0] = -1.0f;
    m.m[3][1] = 1.0f;
    return m;
}

// A quad over pixels x..x+w-1, y..y+h-1 showing the whole texture.
Platform::Quad QuadAt(float x, float y, float w, float h, std::uint32_t color = 0xFFFFFFFF) {
    const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
    return {{{r, t, 0, color, 1, 0},
             {r, b, 0, color, 1, 1},
             {l, t, 0, color, 0, 0},
             {l, b, 0, color, 0, 1}}};
}

class GpuTest : public testing::Test {
protected:
    void SetUp() override {
        m_window = Platform::Window::Create("gpu", 64, 32);
        ASSERT_TRUE(m_window);
        m_device = Platform::GpuDevice::Create(*m_window, {64, 32, true});
        ASSERT_TRUE(m_device);
        m_device->SetTransform(Platform::TransformKind::Projection, PixelProjection(64, 32));
        m_device->SetTextureFilter(Platform::TextureFilter::Point);
        m_device->SetBlendMode(Platform::BlendMode::Normal);
    }

    std::shared_ptr<Platform::GpuTexture> Texture(int w, int h, Platform::TextureFormat format,
                                                  std::uint32_t color) {
        Platform::GpuResult result;
        auto texture = m_device->CreateTexture(w, h, format, result);
        EXPECT_EQ(result, Platform::GpuResult::Ok);
        Paint(*texture, color);
        return texture;
    }
    static void Paint(Platform::GpuTexture& texture, std::uint32_t color) {
        const Platform::GpuTexture::LockedRect locked = texture.Lock();
        for (int y = 0; y < texture.GetHeight(); ++y)
            for (int x = 0; x < texture.GetWidth(); ++x)
                reinterpret_cast<std::uint32_t*>(locked.bits + y * locked.pitch)[x] = color;
        texture.Unlock();
    }
    std::vector<std::uint32_t> ReadBack() {
        std::vector<std::uint32_t> pixels(64 * 32);
        EXPECT_TRUE(m_device->ReadPixels(nullptr, pixels.data(), 64 * 4));
        return pixels;
    }
    void Draw(Platform::GpuTexture* texture, const Platform::Quad& quad) {
        m_device->SetTexture(texture);
        m_device->DrawQuad(quad);
    }

    std::unique_ptr<Platform::Window> m_window;
    std::unique_ptr<Platform::GpuDevice> m_device;
};

TEST_F(GpuTest, TextureChangesReachTheScreenAfterUnlock) {
    auto texture = Texture(4, 4, Platform::TextureFormat::A8R8G8B8, 0xFF112233);
    m_device->Clear(0xFF000000);
    Draw(texture.get(), QuadAt(0, 0, 4, 4));
    EXPECT_EQ(ReadBack()[0], 0xFF112233u);

    // Each change gives the texture a version no texture had before.
    const std::uint64_t version = texture->GetVersion();
    Paint(*texture, 0xFF445566);
    EXPECT_NE(texture->GetVersion(), version);
    EXPECT_NE(Texture(4, 4, Platform::TextureFormat::A8R8G8B8, 0)->GetVersion(),
              texture->GetVersion());
    Draw(texture.get(), QuadAt(0, 0, 4, 4));
    EXPECT_EQ(ReadBack()[0], 0xFF445566u);
}

TEST_F(GpuTest, ADroppedCopyGoesAtUploadAndComesBackExactAtTheNextLock) {
    // Distinct texels, alpha included: the copy read back must be the picture, texel for texel.
    std::vector<std::uint32_t> picture(5 * 3);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint32_t>(0x01000000u * (i * 16 + 1) + 0x030507u * i);
    Platform::GpuResult result;
    auto texture = m_device->CreateTexture(5, 3, Platform::TextureFormat::A8R8G8B8,
                                           std::vector<std::uint32_t>(picture), result);
    ASSERT_TRUE(texture);
    texture->DropCopyOnUpload();
    EXPECT_TRUE(texture->HasCopy()) << "kept until it is uploaded";
    m_device->Clear(0xFF000000);
    Draw(texture.get(), QuadAt(0, 0, 5, 3));
    EXPECT_FALSE(texture->HasCopy());

    const Platform::GpuTexture::LockedRect locked = texture->Lock();
    ASSERT_TRUE(locked.bits);
    const auto* texels = reinterpret_cast<const std::uint32_t*>(locked.bits);
    EXPECT_EQ(std::vector<std::uint32_t>(texels, texels + picture.size()), picture);
    texture->Unlock();
    // Read once, kept from then on; a change still reaches the screen.
    Paint(*texture, 0xFF445566);
    Draw(texture.get(), QuadAt(0, 0, 5, 3));
    EXPECT_TRUE(texture->HasCopy());
    EXPECT_EQ(ReadBack()[0], 0xFF445566u);
}

TEST_F(GpuTest, XrgbTexturesReadOpaqueAndNoTextureDrawsTheVertexColour) {
    auto xrgb = Texture(4, 4, Platform::TextureFormat::X8R8G8B8, 0x00FF0000);
    auto argb = Texture(4, 4, Platform::TextureFormat::A8R8G8B8, 0x00FF0000);
    m_device->Clear(0xFF000000);
    Draw(xrgb.get(), QuadAt(0, 0, 4, 4));
    Draw(argb.get(), QuadAt(8, 0, 4, 4));
    Draw(nullptr, QuadAt(16, 0, 4, 4, 0xFF00FF00));
    const std::vector<std::uint32_t> pixels = ReadBack();
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[8] & 0xFFFFFF, 0u) << "alpha 0 blends to nothing";
    EXPECT_EQ(pixels[16] & 0xFFFFFF, 0x00FF00u);
}

TEST_F(GpuTest, ReadPixelsWritesRowsAtTheGivenPitch) {
    m_device->Clear(0xFF0A0B0C);
    const int pitch = 64 * 4 + 12;
    std::vector<std::uint8_t> bytes(pitch * 32, 0xEE);
    ASSERT_TRUE(m_device->ReadPixels(nullptr, bytes.data(), pitch));
    EXPECT_EQ(bytes[pitch + 0], 0x0C);
    EXPECT_EQ(bytes[pitch + 2], 0x0A);
    EXPECT_EQ(bytes[64 * 4], 0xEE) << "the padding after a row is left alone";
    EXPECT_EQ(bytes[pitch + 64 * 4 + 11], 0xEE);
    EXPECT_FALSE(m_device->ReadPixels(nullptr, bytes.data(), 64 * 4 - 4)) << "pitch too small";
}

TEST_F(GpuTest, RenderTargetsAreDrawnIntoAndSampledTopDown) {
    Platform::GpuResult result;
    auto target = m_device->CreateRenderTarget(8, 8, result);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Lock().bits, nullptr) << "no CPU copy";
    ASSERT_TRUE(m_device->SetRenderTarget(target.get()));
    m_device->SetTransform(Platform::TransformKind::Projection, PixelProjection(8, 8));
    m_device->Clear(0xFF0000FF);
    Draw(nullptr, QuadAt(0, 0, 8, 1, 0xFFFF0000));  // the top row red
    std::vector<std::uint32_t> pixels(64);
    ASSERT_TRUE(m_device->ReadPixels(target.get(), pixels.data(), 8 * 4));
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[8] & 0xFFFFFF, 0x0000FFu);

    // Copied onto the back buffer, the red row stays on top.
    ASSERT_TRUE(m_device->SetRenderTarget(nullptr));
    m_device->SetTransform(Platform::TransformKind::Projection, PixelProjection(64, 32));
    m_device->Clear(0xFF000000);
    Draw(target.get(), QuadAt(0, 0, 8, 8));
    const std::vector<std::uint32_t> back = ReadBack();
    EXPECT_EQ(back[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(back[64] & 0xFFFFFF, 0x0000FFu);

    auto managed = Texture(4, 4, Platform::TextureFormat::A8R8G8B8, 0);
    EXPECT_FALSE(m_device->SetRenderTarget(managed.get()));
}

// A frame recorded like the shown one is not drawn again; anything that changes a picture is.
TEST_F(GpuTest, OnlyChangedFramesAreDrawnAgain) {
    auto texture = Texture(4, 4, Platform::TextureFormat::A8R8G8B8, 0xFF112233);
    std::uint32_t quadColor = 0xFFFFFFFF;
    const auto frame = [&] {
        m_device->Clear(0xFF000000);
        Draw(texture.get(), QuadAt(0, 0, 4, 4, quadColor));
        const std::uint64_t before = m_device->GetDrawnFrames();
        m_device->Present();
        return m_device->GetDrawnFrames() > before;
    };
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());

    Paint(*texture, 0xFF445566);
    EXPECT_TRUE(frame());
    EXPECT_EQ(ReadBack()[0], 0xFF445566u);

    quadColor = 0xFF0000FF;  // blue only
    EXPECT_TRUE(frame());
    EXPECT_EQ(ReadBack()[0], 0xFF000066u);
    EXPECT_FALSE(frame());

    // A new texture may get the GL name of the one it replaces; its first upload redraws.
    texture.reset();
    texture = Texture(4, 4, Platform::TextureFormat::A8R8G8B8, 0xFF0000FF);
    EXPECT_TRUE(frame());
    EXPECT_EQ(ReadBack()[0], 0xFF0000FFu);

    // A target drawn into without a clear first, and drawn from, in the frame holds earlier
    // frames' pictures (a picture fed back into itself changes while the commands stay the
    // same): always drawn. A target the frame only draws from holds what it last held.
    Platform::GpuResult result;
    auto target = m_device->CreateRenderTarget(4, 4, result);
    ASSERT_TRUE(target);
    const auto fromTarget = [&](bool clearFirst, bool drawInto) {
        m_device->SetRenderTarget(target.get());
        if (clearFirst) m_device->Clear(0xFF000000);
        if (drawInto) Draw(texture.get(), QuadAt(0, 0, 2, 2, 0x80FFFFFF));
        m_device->SetRenderTarget(nullptr);
        Draw(target.get(), QuadAt(8, 0, 4, 4));
        return frame();
    };
    fromTarget(true, true);
    EXPECT_FALSE(fromTarget(true, true));
    EXPECT_TRUE(fromTarget(false, true));
    EXPECT_TRUE(fromTarget(false, true));
    EXPECT_TRUE(fromTarget(false, false)) << "a frame unlike the last";
    EXPECT_FALSE(fromTarget(false, false));

    // Read back in the middle of a frame: what was recorded so far is drawn.
    m_device->Clear(0xFF00FF00);
    EXPECT_EQ(ReadBack()[0], 0xFF00FF00u);
    Draw(texture.get(), QuadAt(0, 0, 4, 4, quadColor));
    m_device->Present();
    EXPECT_EQ(ReadBack()[0], 0xFF0000FFu);
    EXPECT_EQ(ReadBack()[4], 0xFF00FF00u);
}

// Quads given in one call land as they would one after the other: overlapping, blended, in
// order, through the world transform, between single quads.
TEST_F(GpuTest, ABatchOfQuadsDrawsThePixelsOfItsQuadsInTurn) {
    std::vector<std::uint32_t> texels(16 * 16);
    for (std::size_t i = 0; i < texels.size(); ++i)
        texels[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0x40000000u;
    Platform::GpuResult result;
    auto texture = m_device->CreateTexture(16, 16, Platform::TextureFormat::A8R8G8B8,
                                           std::move(texels), result);
    ASSERT_TRUE(texture);
    std::vector<Platform::Quad> quads;
    for (int i = 0; i < 12; ++i)
        quads.push_back(QuadAt(static_cast<float>(i * 3), static_cast<float>(i % 4 * 5), 16, 12,
                               0x30FFFFFFu * static_cast<std::uint32_t>(i + 1) | 0x20000000u));
    Platform::Matrix4 world = Identity();
    world.m[3][0] = 5.0f;
    world.m[3][1] = 2.0f;
    const auto draw = [&](bool batched) {
        m_device->Clear(0xFF203040);
        m_device->SetTransform(Platform::TransformKind::World, world);
        m_device->SetTexture(texture.get());
        m_device->DrawQuad(quads.front());
        if (batched) {
            m_device->DrawQuads(std::span(quads).subspan(1, quads.size() - 2));
        } else {
            for (std::size_t i = 1; i + 1 < quads.size(); ++i) m_device->DrawQuad(quads[i]);
        }
        m_device->DrawQuad(quads.back());
        m_device->SetTransform(Platform::TransformKind::World, Identity());
        return ReadBack();
    };
    const std::vector<std::uint32_t> single = draw(false);
    EXPECT_NE(single[5 + 2 * 64], 0xFF203040u) << "the quads were drawn";
    EXPECT_EQ(draw(true), single);
}

// The record of what a target was given since its clear is equal exactly when the same was
// drawn from the same texture contents; what it records can be dropped until it reaches GL.
TEST_F(GpuTest, RecordsSinceAClearTellEqualDrawsAndMayBeDropped) {
    auto texture = Texture(4, 4, Platform::TextureFormat::A8R8G8B8, 0xFF112233);
    Platform::GpuResult result;
    auto target = m_device->CreateRenderTarget(64, 32, result);
    auto other = m_device->CreateRenderTarget(4, 4, result);
    ASSERT_TRUE(target && other);
    ASSERT_TRUE(m_device->SetRenderTarget(target.get()));
    const std::vector<Platform::Quad> quads = {QuadAt(0, 0, 4, 4), QuadAt(8, 0, 4, 4)};
    const auto drawn = [&](std::uint32_t color, bool batch = false) {
        m_device->Clear(0xFF000000);
        Draw(texture.get(), QuadAt(0, 0, 4, 4, color));
        if (batch) m_device->DrawQuads(quads);
        return m_device->RecordSinceClear();
    };
    const std::optional<Platform::GpuRecord> first = drawn(0xFFFFFFFF);
    ASSERT_TRUE(first);
    EXPECT_TRUE(drawn(0xFFFFFFFF) == first);
    EXPECT_FALSE(drawn(0x80FFFFFF) == first);
    const std::optional<Platform::GpuRecord> batched = drawn(0xFFFFFFFF, true);
    EXPECT_FALSE(batched == first);
    EXPECT_TRUE(drawn(0xFFFFFFFF, true) == batched);
    Paint(*texture, 0xFF445566);
    EXPECT_FALSE(drawn(0xFFFFFFFF) == first) << "new texture contents";

    // Nothing to tell from: a render target read, another target drawn, no clear.
    m_device->Clear(0xFF000000);
    Draw(other.get(), QuadAt(0, 0, 4, 4));
    EXPECT_FALSE(m_device->RecordSinceClear());
    m_device->Clear(0xFF000000);
    m_device->SetRenderTarget(other.get());
    Draw(texture.get(), QuadAt(0, 0, 4, 4));
    m_device->SetRenderTarget(target.get());
    EXPECT_FALSE(m_device->RecordSinceClear());
    EXPECT_FALSE(m_device->DropSinceClear());
    m_device->Present();
    Draw(texture.get(), QuadAt(0, 0, 4, 4));
    EXPECT_FALSE(m_device->RecordSinceClear());
    EXPECT_FALSE(m_device->DropSinceClear());

    // Dropped draws never reach the target; once sent to GL, they stay.
    std::vector<std::uint32_t> pixels(64 * 32);
    const auto pixel = [&] {
        EXPECT_TRUE(m_device->ReadPixels(target.get(), pixels.data(), 64 * 4));
        return pixels[0];
    };
    drawn(0xFFFFFFFF, true);
    EXPECT_TRUE(m_device->DropSinceClear());
    EXPECT_EQ(pixel(), 0xFF000000u);
    drawn(0xFFFFFFFF, true);
    EXPECT_EQ(pixel(), 0xFF445566u);
    EXPECT_FALSE(m_device->DropSinceClear());
    EXPECT_EQ(pixel(), 0xFF445566u);
}

// A plain window drawn on the CPU beside the game (the debug window) leaves the device alone.
TEST_F(GpuTest, APlainWindowBesideTheGameLeavesTheDeviceWorking) {
    auto plain = Platform::Window::Create("plain", 32, 16, Platform::Window::Kind::Plain);
    ASSERT_TRUE(plain);
    const std::vector<std::uint32_t> picture(32 * 16, 0xFF808080);
    plain->Present(picture.data(), 32, 16);

    auto texture = Texture(64, 32, Platform::TextureFormat::A8R8G8B8, 0xFF112233);
    Draw(texture.get(), QuadAt(0, 0, 64, 32));
    m_device->Present();
    EXPECT_EQ(ReadBack()[64 * 32 - 1], 0xFF112233u);
}

TEST_F(GpuTest, ImpossibleSizesAreRefused) {
    Platform::GpuResult result;
    for (const auto& [w, h] : {std::pair{0, 4}, {4, -1}, {1 << 20, 4}}) {
        EXPECT_EQ(m_device->CreateTexture(w, h, Platform::TextureFormat::A8R8G8B8, result),
                  nullptr);
        EXPECT_EQ(result, Platform::GpuResult::InvalidCall);
        EXPECT_EQ(m_device->CreateRenderTarget(w, h, result), nullptr);
    }
}

TEST_F(GpuTest, ResetResizesTheWindowAndTheBackBuffer) {
    ASSERT_EQ(m_device->Reset({80, 40, true}), Platform::GpuResult::Ok);
    int width = 0, height = 0;
    m_window->GetClientSize(width, height);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(height, 40);
    std::vector<std::uint32_t> pixels(80 * 40, 0xDEADBEEF);
    ASSERT_TRUE(m_device->ReadPixels(nullptr, pixels.data(), 80 * 4));
    EXPECT_EQ(pixels.back() & 0xFFFFFF, 0u) << "a new back buffer starts black";
    m_device->Present();
}

#if TESSEL_CHECKS_ON
// A texture another thread writes is drawn under the lock it was given; a checked build stops
// at a draw without it, also while the writing side holds the lock. A build without checks has
// nothing to show.
TEST_F(GpuTest, ATextureAnotherThreadWritesIsDrawnOnlyUnderItsOwnersLock) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Platform::FrameLock lock;
    auto texture = Texture(4, 4, Platform::TextureFormat::A8R8G8B8, 0xFF112233);
    texture->SetWriterLock(&lock);
    m_device->Clear(0xFF000000);
    {
        std::lock_guard held(lock);
        Draw(texture.get(), QuadAt(0, 0, 4, 4));
    }
    EXPECT_EQ(ReadBack()[0], 0xFF112233u);
    EXPECT_DEATH(Draw(texture.get(), QuadAt(0, 0, 4, 4)), "without its owner's lock");
    EXPECT_DEATH(
        {
            std::lock_guard writing(lock.Mutex());
            Draw(texture.get(), QuadAt(0, 0, 4, 4));
        },
        "without its owner's lock");
}
#endif

TEST_F(GpuTest, TexturesMayOutliveTheDevice) {
    auto texture = Texture(4, 4, Platform::TextureFormat::A8R8G8B8, 0xFFFFFFFF);
    Draw(texture.get(), QuadAt(0, 0, 4, 4));  // has a GL name now
    m_device.reset();
    texture.reset();  // nothing to free twice
}

TEST(GpuMatrix, ProductAppliesTheLeftFactorFirst) {
    Platform::Matrix4 translate = Identity(), scale = Identity();
    translate.m[3][0] = 10;
    scale.m[0][0] = 2;
    EXPECT_FLOAT_EQ((translate * scale).m[3][0], 20) << "translate, then scale";
    EXPECT_FLOAT_EQ((scale * translate).m[3][0], 10);
}

}  // namespace
