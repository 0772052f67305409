// The movie scene on the headless device, with no scene manager: it plays its movie stretched
// over the game picture, drawing frames under its lock while the movie's thread writes the
// next ones (the ThreadSanitizer tree runs this), and lets the movie go when it is finalized.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "drawing/GraphicsFixture.h"
#include "drawing/MovieFiles.h"
#include "io/FileManager.h"
#include "io/IoTestFiles.h"
#include "scenes/MovieScene.h"

namespace ScenesTest {
namespace {

class MovieSceneDrawTest : public DrawingTest::GraphicsFixture {
protected:
    MovieSceneDrawTest() : m_files(m_folder.EnginePath() + "bin\\game") {}

    IoTest::TempFolder m_folder;
    IO::FileManager m_files;
};

TEST_F(MovieSceneDrawTest, ThePlayingMovieFillsTheGamePicture) {
    constexpr unsigned kColor = 0x3050A0;
    std::filesystem::create_directories(m_folder.Path() / "Resource/Movie");
    ASSERT_TRUE(DrawingTest::MakeColorMovie(m_folder.Path() / "Resource/Movie/opening.dat", 64, 36,
                                            kColor, 0.5));
    Scenes::MovieScene scene;
    scene.m_movieName = "opening";
    scene.Initialize();
    ASSERT_NE(scene.m_board, nullptr);
    ASSERT_TRUE(scene.m_renderer.IsOpen());

    // Frames drawn as the main loop draws them, while the movie plays. Nothing is timed: the
    // limit only ends a test that would otherwise hang.
    const auto colour = [](std::uint32_t pixel) { return pixel & 0xFFFFFF; };
    bool shown = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!shown && std::chrono::steady_clock::now() < giveUp) {
        scene.Update();
        BeginFrame();
        scene.DrawScene(&Device());
        EndFrame();
        const std::vector<std::uint32_t> frame = ReadFrame();
        shown = colour(At(frame, 0, 0)) == kColor &&
                colour(At(frame, m_width - 1, m_height - 1)) == kColor;
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(shown);

    scene.Finalize();
    EXPECT_EQ(scene.m_board, nullptr);
    EXPECT_FALSE(scene.m_renderer.IsOpen());
}

}  // namespace
}  // namespace ScenesTest
