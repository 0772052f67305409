// The movie board on the headless device: its picture stays where Open put it, alpha mode
// included; a looping movie rewinds at the end of its stream, also a stream with no length (on
// the test's time); a
// movie that cannot be opened leaves an empty board. The movie background draws its board's
// frame where it stands, with its opacity. Each draws under the frame lock while the movie's
// thread writes (the ThreadSanitizer tree runs these too).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "drawing/GraphicsFixture.h"
#include "drawing/MovieFiles.h"
#include "drawing/TextureBoard.h"
#include "io/IoTestFiles.h"
#include "objects/MovieBackground.h"
#include "objects/MovieBoard.h"
#include "platform/files.h"
#include "platform/movie_driver.h"

namespace ObjectsTest {
namespace {

using namespace std::chrono_literals;

class MovieBoardTest : public DrawingTest::GraphicsFixture {
protected:
    // The engine path of a movie without its extension.
    std::string Path(const std::string& name) {
        return *Platform::FromNativePath((m_folder.Path() / name).string());
    }
    std::filesystem::path File(const std::string& name) {
        return m_folder.Path() / (name + ".dat");
    }
    // Waits until the first frame is in the quad's texture, while the movie plays on its own
    // thread. Nothing is timed: the limit only ends a test that would otherwise hang.
    bool AwaitFrame(Objects::MovieBoard& board) {
        const auto giveUp = std::chrono::steady_clock::now() + 120s;
        while (std::chrono::steady_clock::now() < giveUp) {
            {
                std::lock_guard held(board.m_frameLock);
                const auto rect = board.m_quad->GetD3DTexture()->Lock();
                if (rect.bits[3] != 0) return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }

    IoTest::TempFolder m_folder;
};

TEST_F(MovieBoardTest, ThePictureStaysWhereOpenPutItInBothModes) {
    constexpr unsigned kColor = 0x20C040;
    ASSERT_TRUE(DrawingTest::MakeColorMovie(File("plain"), 40, 20, kColor, 0.3));
    ASSERT_TRUE(DrawingTest::MakeAlphaMovie(File("masked"), kColor));
    struct Case {
        const char* name;
        int alphaMode;
        int width, height;
        int opaqueWidth;  // the masked movie shows only its left half
    };
    for (const Case c : {Case{"plain", 0, 40, 20, 40}, Case{"masked", 1, 640, 480, 320}}) {
        SCOPED_TRACE(c.name);
        Objects::MovieBoard board;
        board.m_x = 100.7f;
        board.m_y = 50.2f;
        board.Open(Path(c.name), c.alphaMode);
        ASSERT_NE(board.m_quad, nullptr);
        EXPECT_EQ(board.GetWidth(), c.width);
        EXPECT_EQ(board.GetHeight(), c.height);
        board.m_x = 300;  // too late: the position was taken at Open
        board.m_renderer.Run();
        ASSERT_TRUE(AwaitFrame(board));

        BeginFrame();
        board.Draw();
        EndFrame();
        const std::vector<std::uint32_t> frame = ReadFrame();
        const auto shown = [&](int x, int y) { return (At(frame, x, y) & 0xFFFFFF) == kColor; };
        EXPECT_TRUE(shown(100, 50));
        EXPECT_TRUE(shown(100 + c.opaqueWidth - 1, 50 + c.height - 1));
        EXPECT_FALSE(shown(99, 50));
        EXPECT_FALSE(shown(100, 49));
        EXPECT_FALSE(shown(100 + c.opaqueWidth, 50));
        board.Finalize();
        EXPECT_EQ(board.m_quad, nullptr);
        EXPECT_FALSE(board.m_renderer.IsOpen());
    }
}

TEST_F(MovieBoardTest, ALoopingMovieRewindsAtItsEndAndAnotherStaysThere) {
    ASSERT_TRUE(DrawingTest::MakeColorMovie(File("short"), 16, 8, 0x808080, 0.2));
    for (const int loop : {1, 0}) {
        SCOPED_TRACE(loop);
        Platform::MovieDriver driver;
        Objects::MovieBoard board;
        board.Open(Path("short"), 0);
        board.m_loop = loop;
        board.m_renderer.Run();
        driver.Play(0.19);
        ASSERT_FALSE(board.m_renderer.IsEndOfStream()) << "the last frame is still showing";
        driver.Play(0.011);
        ASSERT_TRUE(board.m_renderer.IsEndOfStream());
        board.Update();
        if (loop) {
            EXPECT_FALSE(board.m_renderer.IsEndOfStream());
            EXPECT_LT(board.m_renderer.GetCurrentPosition(), 0.1);
        } else {
            EXPECT_TRUE(board.m_renderer.IsEndOfStream());
            EXPECT_EQ(board.m_renderer.GetCurrentPosition(), board.m_renderer.GetStopTime());
        }
    }
}

TEST_F(MovieBoardTest, ALoopingStreamWithoutALengthPlaysToItsEndBeforeItRewinds) {
    ASSERT_TRUE(DrawingTest::MakeRawStreamMovie(File("raw"), 32, 16, 0.6));
    Platform::MovieDriver driver;
    Objects::MovieBoard board;
    board.Open(Path("raw"), 0);
    ASSERT_NE(board.m_quad, nullptr);
    board.m_loop = 1;
    board.m_renderer.Run();
    double furthest = 0;
    bool rewound = false;
    for (int i = 0; i < 600 && !rewound; ++i) {
        board.Update();  // as every frame does
        const double position = board.m_renderer.GetCurrentPosition();
        rewound = position < furthest - 0.3;
        furthest = std::max(furthest, position);
        driver.Play(0.005);
    }
    EXPECT_NEAR(furthest, 0.6, 0.01) << "played to its end";
    EXPECT_TRUE(rewound);
    EXPECT_TRUE(AwaitFrame(board));
}

TEST_F(MovieBoardTest, AMovieThatCannotBeOpenedLeavesAnEmptyBoard) {
    Objects::MovieBoard board;
    board.Open("", 0);
    EXPECT_EQ(Log().find("absent"), std::string::npos) << "an empty path does nothing";
    board.Open(Path("absent"), 0);
    EXPECT_NE(Log().find(Path("absent") + ".dat"), std::string::npos) << Log();
    EXPECT_EQ(board.m_quad, nullptr);
    EXPECT_EQ(board.GetWidth(), 0);
    EXPECT_EQ(board.GetHeight(), 0);
    board.m_loop = 1;
    board.Update();
    BeginFrame();
    board.Draw();
    EndFrame();
}

TEST_F(MovieBoardTest, AMovieBackgroundDrawsItsFrameWhereItStandsWithItsOpacity) {
    constexpr unsigned kColor = 0x20C040;
    ASSERT_TRUE(DrawingTest::MakeColorMovie(File("stars"), 40, 20, kColor, 0.3));
    Objects::MovieBackground background;
    ASSERT_TRUE(background.Open(Path("stars")));
    EXPECT_EQ(background.GetWidth(), 40);
    EXPECT_EQ(background.GetHeight(), 20);
    EXPECT_EQ(background.m_movie.m_loop, 1);
    background.m_x = 100;
    background.m_offsetX = 20;  // a section's offset
    background.m_y = 50;
    ASSERT_TRUE(AwaitFrame(background.m_movie));

    for (const int opacity : {255, 128}) {
        SCOPED_TRACE(opacity);
        background.m_opacity = opacity;
        background.Update();  // plays on while it is drawn
        BeginFrame();
        background.Draw();
        EndFrame();
        const std::vector<std::uint32_t> frame = ReadFrame();
        const int green = static_cast<int>(DrawingTest::Green(At(frame, 120, 50)));
        EXPECT_NEAR(green, 0xC0 * opacity / 255, 1);
        EXPECT_EQ(DrawingTest::Green(At(frame, 159, 69)), DrawingTest::Green(At(frame, 120, 50)));
        EXPECT_EQ(DrawingTest::Green(At(frame, 119, 50)), 0u);
        EXPECT_EQ(DrawingTest::Green(At(frame, 160, 50)), 0u);
    }
    background.Finalize();
    EXPECT_FALSE(background.m_movie.m_renderer.IsOpen());

    Objects::MovieBackground absent;
    EXPECT_FALSE(absent.Open(Path("absent")));
    BeginFrame();
    absent.Draw();
    EndFrame();
}

}  // namespace
}  // namespace ObjectsTest
