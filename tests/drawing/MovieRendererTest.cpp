// The movie renderer on the headless device: frames reach the frame texture whole, in both
// modes; files that cannot be played, movies held only in the archives among them, are
// refused with the open-failure line; the end of a
// movie comes at its length and a rewind plays it again (on the test's time).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "drawing/GraphicsFixture.h"
#include "drawing/MovieFiles.h"
#include "drawing/MovieRenderer.h"
#include "io/IoTestFiles.h"
#include "io/PackedFileManager.h"
#include "platform/files.h"
#include "platform/movie_driver.h"

namespace DrawingTest {
namespace {

using namespace std::chrono_literals;

class MovieRendererTest : public GraphicsFixture {
protected:
    std::string EnginePath(const std::string& name) {
        return *Platform::FromNativePath((m_folder.Path() / name).string());
    }
    bool Open(const std::string& name, int alphaMode = 0) {
        m_renderer.m_ownerLock = &m_lock;
        return m_renderer.Open(&Device(), EnginePath(name), alphaMode);
    }
    // Waits until `done` holds, checked under the owner's lock, while the movie plays on its
    // own thread. Nothing is timed: the limit only ends a test that would otherwise hang.
    bool AwaitLocked(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + 120s;
        while (std::chrono::steady_clock::now() < giveUp) {
            {
                std::lock_guard held(m_lock);
                if (done()) return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // The frame texture's texel, 0xAARRGGBB; call under the owner's lock.
    std::uint32_t Texel(int x, int y) {
        const Platform::GpuTexture::LockedRect rect = m_renderer.GetWriter()->GetTexture()->Lock();
        return reinterpret_cast<const std::uint32_t*>(rect.bits + y * rect.pitch)[x];
    }

    IoTest::TempFolder m_folder;
    Platform::FrameLock m_lock;
    Drawing::MovieRenderer m_renderer;  // after the lock: closed before it goes
};

TEST_F(MovieRendererTest, FramesFillEveryTexelInBothModes) {
    struct Case {
        const char* name;
        int width, height;  // the picture's
        int alphaMode;
        int frameHeight;
    };
    const Case cases[] = {
        {"normal.dat", 640, 480, 0, 480},
        {"alpha.dat", 640, 960, 1, 480},
        {"odd.dat", 642, 480, 0, 480},  // not a multiple of 4 wide
    };
    constexpr unsigned kColor = 0xC86432;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = m_folder.Path() / c.name;
        ASSERT_TRUE(c.alphaMode ? MakeAlphaMovie(file, kColor)
                                : MakeColorMovie(file, c.width, c.height, kColor, 0.2));
        ASSERT_TRUE(Open(c.name, c.alphaMode));
        EXPECT_EQ(m_renderer.m_frameWidth, c.width);
        EXPECT_EQ(m_renderer.m_frameHeight, c.frameHeight);
        const Platform::GpuTexture* texture = m_renderer.GetWriter()->GetTexture().get();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetWidth(), c.width);
        EXPECT_EQ(texture->GetHeight(), c.frameHeight);

        m_renderer.Run();
        ASSERT_TRUE(AwaitLocked([&] { return Texel(c.width - 1, c.frameHeight - 1) != 0; }));
        {
            // Let go before closing: the close joins the streaming thread, which may be
            // waiting for this lock to hand over its next frame.
            std::lock_guard held(m_lock);
            int wrong = 0;
            for (int y = 0; y < c.frameHeight; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    // The mask's left half is white (opaque), its right half black.
                    const std::uint32_t alpha = c.alphaMode && x >= c.width / 2 ? 0x00 : 0xFF;
                    if (Texel(x, y) != (alpha << 24 | kColor)) ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0) << "first texel " << std::hex << Texel(0, 0) << ", last "
                                << Texel(c.width - 1, c.frameHeight - 1);
        }
        m_renderer.Close();
    }
}

// Only the main test tree lays out the sample's game tree beside it.
#ifdef TESSEL_BUILD_DIR
// The sample's starry sky covers the whole screen from its first frame: a pattern that only
// grew down from the top left the picture black below a thin band.
TEST_F(MovieRendererTest, TheSamplesStarrySkyFillsTheScreenFromItsStart) {
    m_renderer.m_ownerLock = &m_lock;
    ASSERT_TRUE(m_renderer.Open(
        &Device(),
        *Platform::FromNativePath(TESSEL_BUILD_DIR "/game/Resource/Movie/mv_starlight.dat"), 0));
    const int width = m_renderer.m_frameWidth, height = m_renderer.m_frameHeight;
    m_renderer.Run();
    // Lit texels in the lower half of the picture.
    const auto litBelow = [&] {
        int lit = 0;
        for (int y = height / 2; y < height; y += 4)
            for (int x = 0; x < width; x += 4)
                if ((Texel(x, y) & 0xFFFFFF) > 0x202020) ++lit;
        return lit;
    };
    EXPECT_TRUE(AwaitLocked([&] { return litBelow() > 100; }));
    m_renderer.Close();
}
#endif

TEST_F(MovieRendererTest, FilesThatCannotBePlayedAreRefusedWithTheirPath) {
    // Cut short after its header, not a movie at all, and a frame size beyond the cap.
    ASSERT_TRUE(MakeColorMovie(m_folder.Path() / "whole.dat", 64, 32, 0x808080, 0.2));
    std::filesystem::resize_file(m_folder.Path() / "whole.dat", 40);
    std::ofstream(m_folder.Path() / "text.dat") << "not a movie, only words\n";
    ASSERT_TRUE(MakeColorMovie(m_folder.Path() / "wide.dat", Platform::Movie::kMaxFrameSide + 8, 2,
                               0x808080, 0.1, 2));
    // Movies are loose files: one packed in the archives, and only there, is not played.
    ASSERT_TRUE(MakeColorMovie(m_folder.Path() / "Movie" / "packed.dat", 64, 32, 0x808080, 0.2));
    IoTest::Pack(m_folder, "Movie", "movie.pkd");
    std::filesystem::remove(m_folder.Path() / "Movie" / "packed.dat");
    m_settings.m_systemSetting.pack = 1;
    IO::PackedFileManager archives;
    archives.Open(m_folder.EnginePath());
    std::unique_ptr<unsigned char[]> packed;
    std::size_t length = 0;
    ASSERT_TRUE(archives.ReadFile(m_folder.EnginePath() + "Movie\\packed.dat", packed, length));
    for (const char* name :
         {"missing.dat", "whole.dat", "text.dat", "wide.dat", "Movie/packed.dat"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Open(name));
        EXPECT_FALSE(m_renderer.IsOpen());
        EXPECT_EQ(m_renderer.GetWriter(), nullptr);
        EXPECT_NE(Log().find(EnginePath(name)), std::string::npos) << Log();
        m_renderer.Run();  // harmless while closed
        EXPECT_FALSE(m_renderer.IsEndOfStream());
    }
    EXPECT_NE(Log().find(std::to_string(Platform::Movie::kMaxFrameSide + 8) + "x2 refused"),
              std::string::npos)
        << Log();
}

// On the test's time: the end comes when the last frame's time has run out, and not before.
TEST_F(MovieRendererTest, TheEndComesAtTheMoviesLengthAndARewindPlaysItAgain) {
    constexpr double kLength = 0.5;
    constexpr double kFrame = 1.0 / 20;
    constexpr double kStep = 0.001;
    Platform::MovieDriver driver;
    ASSERT_TRUE(MakeColorMovie(m_folder.Path() / "short.dat", 32, 16, 0x2040F0, kLength));
    ASSERT_TRUE(Open("short.dat"));
    EXPECT_NEAR(m_renderer.GetStopTime(), kLength, kFrame) << "as the file says";

    m_renderer.Run();
    driver.Pump();
    double took = 0;
    while (!m_renderer.IsEndOfStream() && took < 3) {
        driver.Play(kStep);
        took += kStep;
    }
    ASSERT_TRUE(m_renderer.IsEndOfStream());
    EXPECT_NEAR(took, kLength, 2 * kStep);
    EXPECT_NEAR(m_renderer.GetStopTime(), kLength, 1e-6) << "the end of the last frame";
    EXPECT_EQ(m_renderer.GetCurrentPosition(), m_renderer.GetStopTime());

    m_renderer.SetCurrentPosition(0);
    EXPECT_FALSE(m_renderer.IsEndOfStream());
    EXPECT_EQ(m_renderer.GetCurrentPosition(), 0);
    driver.Play(kLength / 2);
    EXPECT_FALSE(m_renderer.IsEndOfStream()) << "playing again from the start";
    EXPECT_NEAR(m_renderer.GetCurrentPosition(), kLength / 2, 1e-6);
    driver.Play(kLength / 2 + kStep);
    EXPECT_TRUE(m_renderer.IsEndOfStream());
    m_renderer.Close();
}

TEST_F(MovieRendererTest, StopHoldsThePositionAndRunGoesOn) {
    Platform::MovieDriver driver;
    ASSERT_TRUE(MakeColorMovie(m_folder.Path() / "held.dat", 32, 16, 0x2040F0, 0.6));
    ASSERT_TRUE(Open("held.dat"));
    m_renderer.Run();
    driver.Play(0.15);
    m_renderer.Stop();
    const double held = m_renderer.GetCurrentPosition();
    EXPECT_NEAR(held, 0.15, 1e-6);
    driver.Play(0.1);
    EXPECT_EQ(m_renderer.GetCurrentPosition(), held);
    m_renderer.Run();
    driver.Play(0.1);
    EXPECT_NEAR(m_renderer.GetCurrentPosition(), held + 0.1, 1e-6);
    m_renderer.Close();
}

}  // namespace
}  // namespace DrawingTest
