/*
 * Tests texture loading from loose files and packed archives, blank texture creation, and release,
 * all against the graphics fixture's device. Each test writes its images into its own temporary
 * folder with WritePattern and passes engine-style paths built from EnginePath with backslash
 * separators. Failures are checked through Log(), which the debug dialog's OnClear empties between
 * cases.
 */
#include <gtest/gtest.h>

#include "drawing/GraphicsFixture.h"
#include "drawing/Texture.h"
#include "io/IoTestFiles.h"
#include "io/PackedFileManager.h"
#include "utility/TextConversion.h"

namespace {

// Each test gets a fresh temporary folder, so files written by one test never reach another.
class TextureTest : public DrawingTest::GraphicsFixture {
protected:
    IoTest::TempFolder m_folder;
};

TEST_F(TextureTest, ImageLoadsAtItsOwnSizeWithEveryTexelIntact) {
    WritePattern(m_folder.Path() / "bg" / "room.png", 300, 200);
    // The file is written with a filesystem path, but the texture is addressed by its engine path
    // with a backslash separator.
    const std::string path = m_folder.EnginePath() + "bg\\room.png";
    Drawing::Texture texture;
    ASSERT_TRUE(texture.LoadFromFile(path));
    EXPECT_EQ(texture.GetWidth(), 300);
    EXPECT_EQ(texture.GetHeight(), 200);
    EXPECT_EQ(texture.GetFileName(), path);
    EXPECT_EQ(texture.GetImageInfo().width, 300);
    EXPECT_EQ(texture.GetImageInfo().fileFormat, Platform::ImageFileFormat::Png);
    Platform::GpuTexture* gpu = texture.GetD3DTexture();
    // A 300-wide image must keep its width on the GPU, so an image whose sides are not powers of
    // two is not padded.
    ASSERT_EQ(gpu->GetWidth(), 300) << "no rounding to a power of two";
    const Platform::GpuTexture::LockedRect locked = gpu->Lock();
    int wrong = 0;
    // Rows are stepped by the locked pitch, not by 300 * 4 bytes, because a row may be padded;
    // each texel that differs from Texel(x, y) adds one to the count.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            wrong += reinterpret_cast<const std::uint32_t*>(locked.bits + y * locked.pitch)[x] !=
                     Texel(x, y);
    gpu->Unlock();
    EXPECT_EQ(wrong, 0);

    // Release clears the device texture, the size, the file name and the image info together.
    texture.Release();
    EXPECT_EQ(texture.GetD3DTexture(), nullptr);
    EXPECT_EQ(texture.GetWidth(), 0);
    EXPECT_EQ(texture.GetFileName(), "");
    EXPECT_EQ(texture.GetImageInfo().width, 0);
}

TEST_F(TextureTest, MissingOrBrokenImagesNameOnlyTheFile) {
    // The file opens with the PNG signature and nothing valid after it, so it fails at decoding
    // rather than at lookup and still gives the same not-found line.
    m_folder.Write("broken.png", "\x89PNG\r\n\x1a\n-not-really");
    const std::string root = m_folder.EnginePath();
    struct Case {
        std::string path;
        std::string named;
    };
    // Each case names only the last path component in the log line, whether the file is missing,
    // undecodable, has a multibyte name, or is given without a folder.
    const Case cases[] = {
        {root + "bg\\room.png", "room.png"},
        {root + "broken.png", "broken.png"},
        // "ソ.png": the second byte of "ソ" is "\", which is no separator.
        {root + "\x83\x5c.png", "\x83\x5c.png"},
        {"room.png", "room.png"},
    };
    for (const Case& c : cases) {
        // The log is emptied first so that Log() holds only this case's line.
        m_debug.GetDialog()->OnClear();
        Drawing::Texture texture;
        EXPECT_FALSE(texture.LoadFromFile(c.path));
        EXPECT_EQ(texture.GetD3DTexture(), nullptr);
        EXPECT_EQ(Log(), Utility::Utf8ToString("ファイルが見つかりません。(") + c.named + ")\r\n")
            << c.path;
    }
}

TEST_F(TextureTest, PackedModeReadsTheArchivesAndOnlyThem) {
    // The offset 7 shifts the pattern, so the texel read at (5, 3) must equal Texel(5 + 7, 3).
    WritePattern(m_folder.Path() / "Texture" / "bg" / "room.png", 40, 30, 7);
    IoTest::Pack(m_folder, "Texture", "texture.pkd");
    WritePattern(m_folder.Path() / "Texture" / "loose.png", 8, 8);  // not in the archive
    // With pack set to 1, Load reads only from the archives, so loose.png fails there while
    // LoadFromFile still reads it from disk.
    m_settings.m_systemSetting.pack = 1;
    IO::PackedFileManager archives;
    archives.Open(m_folder.EnginePath());

    Drawing::Texture packed;
    ASSERT_TRUE(packed.Load(m_folder.EnginePath() + "Texture\\bg\\room.png"));
    EXPECT_EQ(packed.GetWidth(), 40);
    const Platform::GpuTexture::LockedRect locked = packed.GetD3DTexture()->Lock();
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(locked.bits + 3 * locked.pitch)[5],
              Texel(5 + 7, 3));
    packed.GetD3DTexture()->Unlock();

    m_debug.GetDialog()->OnClear();
    Drawing::Texture absent;
    EXPECT_FALSE(absent.Load(m_folder.EnginePath() + "Texture\\loose.png"));
    EXPECT_EQ(Log(), Utility::Utf8ToString("ファイルが見つかりません。(loose.png)\r\n"));
    Drawing::Texture loose;
    EXPECT_TRUE(loose.LoadFromFile(m_folder.EnginePath() + "Texture\\loose.png"));
}

TEST_F(TextureTest, BlankTexturesOfNoSizeFailWithTheCreationMessage) {
    Drawing::Texture blank;
    EXPECT_TRUE(blank.Create(64, 32));
    EXPECT_EQ(blank.GetWidth(), 64);
    EXPECT_EQ(blank.GetFileName(), "");
    Drawing::Texture empty;
    // A zero width fails creation, and the log line carries the device's error name.
    EXPECT_FALSE(empty.Create(0, 32));
    EXPECT_NE(Log().find("Texture: create texture failed.(D3DERR_INVALIDCALL)"), std::string::npos);
}

TEST_F(TextureTest, NothingLoadsWithoutADevice) {
    WritePattern(m_folder.Path() / "a.png", 4, 4);
    // With the device released, file loading, blank creation and back-buffer capture all fail, and
    // the width stays 0.
    m_graphics->Release();
    Drawing::Texture texture;
    EXPECT_FALSE(texture.LoadFromFile(m_folder.EnginePath() + "a.png"));
    EXPECT_FALSE(texture.Create(4, 4));
    EXPECT_FALSE(texture.CreateFromBackBuffer(1));
    EXPECT_EQ(texture.GetWidth(), 0);
}

}  // namespace
