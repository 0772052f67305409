// A movie background is a background like any other: it stands at its position plus its
// section offset with its opacity, glides with "move", fades out and goes with "clear", and a
// save brings it back where and as it was shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/MovieFiles.h"
#include "drawing/TextureBoard.h"
#include "io/SaveFixture.h"
#include "objects/MovieBackground.h"
#include "objects/ObjectsFixture.h"
#include "objects/StageFiles.h"
#include "platform/movie_driver.h"
#include "scenario/CommandManager.h"
#include "scenario/ElementParser.h"
#include "scenario/EngineCommands.h"
#include "scenario/ScenarioTestText.h"

namespace {

constexpr unsigned kMovieColor = 0x2040C0;
constexpr int kUpperBackground = 1;  // "背景上"

class MovieBackgroundSaveTest : public ObjectsTest::WithStageFiles<ObjectsTest::ObjectsFixture> {
protected:
    void SetUp() override {
        WithStageFiles::SetUp();
        WriteStageFiles();
        // A save names its script, and a load refuses a save whose script is gone.
        m_world.m_play.scriptName = "stage";
        SaveTest::SaveWorld::WriteScript("stage");
        m_settings.m_systemSetting.gameFps = 60;
        ScenarioTest::EngineCommands::Initialize(m_commands);
        std::filesystem::create_directories(m_folder.Path() / "Resource/Movie");
        ASSERT_TRUE(DrawingTest::MakeColorMovie(m_folder.Path() / "Resource/Movie/stars.dat", 64,
                                                32, kMovieColor, 0.3));
    }
    void TearDown() override {
        Objects::ObjectManager::SetCurrent(nullptr);
        WithStageFiles::TearDown();
    }

    void Run(Scenes::ScenarioScene& scene, const char* utf8Line) {
        Objects::ObjectManager::SetCurrent(&scene.m_objectManager);
        std::vector<Scenario::Element> elements;
        Scenario::ElementParser().ParseLine(ScenarioTest::Sjis(utf8Line), elements);
        for (const Scenario::Element& element : elements)
            if (Scenario::ScriptCommand* command = m_commands.GetCommand(element.name))
                command->Execute(&scene, &element);
    }
    static Objects::MovieBackground* Movie(Scenes::ScenarioScene& scene) {
        for (const auto& object : *scene.m_objectManager.GetLayer(kUpperBackground))
            if (auto* movie = dynamic_cast<Objects::MovieBackground*>(object.get())) return movie;
        return nullptr;
    }
    // Plays the movie on the test's time until its first frame is in, then draws the scene's
    // layers.
    std::vector<std::uint32_t> Draw(Scenes::ScenarioScene& scene) {
        Objects::ObjectManager::SetCurrent(&scene.m_objectManager);
        scene.m_objectManager.Update();
        if (Objects::MovieBackground* movie = Movie(scene)) {
            bool arrived = false;
            for (int i = 0; i < 400 && !arrived; ++i) {
                {
                    std::lock_guard held(movie->m_movie.m_frameLock);
                    arrived = movie->m_movie.m_quad->GetD3DTexture()->Lock().bits[3] != 0;
                    movie->m_movie.m_quad->GetD3DTexture()->Unlock();
                }
                if (!arrived) m_movies.Play(Platform::MovieDriver::kStepSeconds);
            }
            EXPECT_TRUE(arrived);
        }
        BeginFrame();
        scene.m_objectManager.Draw();
        EndFrame();
        return ReadFrame();
    }

    Scenario::CommandManager m_commands;
    SaveTest::SaveWorld m_world{m_folder.Path() / "share"};
    Platform::MovieDriver m_movies;
};

TEST_F(MovieBackgroundSaveTest, AMovieBackgroundIsMovedSavedAndClearedAsABackground) {
    auto played = std::make_unique<Scenes::ScenarioScene>();
    Run(*played, R"(<set position="背景下" object="town.png">)");
    Run(*played, R"(<set position="背景上" object="stars" section="left,middle">)");
    Run(*played, R"(<objectcolor object="stars" alpha="128">)");
    // A screen to the left: on screen at (100, 40) once moved by a screen and a bit.
    Run(*played, R"(<move source="背景上" destination="1124,40" speed="0">)");
    Objects::MovieBackground* movie = Movie(*played);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_offsetX, -1024);
    EXPECT_EQ(movie->m_opacity, 128);

    const std::vector<std::uint32_t> shown = Draw(*played);
    const auto town = [&](int x, int y) { return Texel(x + 40, y) & 0xFFFFFF; };
    EXPECT_EQ(At(shown, 99, 40) & 0xFFFFFF, town(99, 40)) << "left of the movie";
    EXPECT_EQ(At(shown, 100, 39) & 0xFFFFFF, town(100, 39)) << "above it";
    EXPECT_EQ(At(shown, 10, 10) & 0xFFFFFF, town(10, 10)) << "not at the corner";
    // Half the movie's blue over the town's.
    const std::uint32_t mixed = At(shown, 100 + 63, 40 + 31);
    EXPECT_NEAR(DrawingTest::Blue(mixed), (0xC0 * 128 + (town(163, 71) & 0xFF) * 127) / 255, 2);

    ASSERT_TRUE(m_world.m_saves.Save(1, *played));
    Scenes::ScenarioScene loaded;
    Objects::ObjectManager::SetCurrent(&loaded.m_objectManager);
    ASSERT_TRUE(m_world.m_saves.Load(1, m_world.Save(), loaded));
    ASSERT_NE(Movie(loaded), nullptr);
    const std::vector<std::uint32_t> restored = Draw(loaded);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != restored[i];
    EXPECT_EQ(differing, 0u);

    // A clear fades it out and deletes it with its movie; the image background stays.
    Run(*played, R"(<clear target="object" argument="背景上" fadetime="100">)");
    EXPECT_NE(Movie(*played), nullptr) << "still fading";
    for (int frame = 0; frame < 30; ++frame) played->m_objectManager.Update();
    EXPECT_EQ(Movie(*played), nullptr);
    EXPECT_EQ(played->m_objectManager.GetLayer(0)->size(), 1u);
}

}  // namespace
