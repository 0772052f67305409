// The event-picture screen opened from the play scene's click window: a picture wider than
// the screen is centred and its regions move with it, regions answer where the game database
// puts them (one reaching beyond the picture is logged), and a click on a region plays its
// voice in place of the one playing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "drawing/TextureBoard.h"
#include "platform/image.h"
#include "scenes/EventGraphicScene.h"
#include "scenes/PlayFixture.h"
#include "scenes/SceneRegistry.h"
#include "variable/PlayData.h"

namespace {

using Scenes::EventGraphicScene;

// Builds a game holding two 64x36 pictures listed as side-by-side 1024x576 halves, and four click
// regions on them. It plays a script that opens the event picture. It presses the click-window
// button and steps 20 frames, after which the event-picture screen must be the current scene.
class EventGraphicSceneTest : public ScenesTest::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        m_settings.m_systemSetting.debugWindow = 1;  // keeps the debug log's lines
        // Every pixel of the pictures is the same colour.
        const std::vector<std::uint32_t> picture(64 * 36, 0xFF8090A0);
        std::filesystem::create_directories(m_tree.Path() / "Resource/Texture/Event");
        for (const char* name : {"left.png", "right.png"})
            ASSERT_TRUE(
                Platform::SavePng((m_tree.Path() / "Resource/Texture/Event" / name).string(),
                                  picture.data(), 64, 36, 64 * 4));
        // The two picture rows make one picture 2048x576. Region mina_c runs past its right and
        // bottom edges to 2100x600; mina_d lies wholly beyond it at x 3000.
        ExecGame(
            "CREATE TABLE eventgraphicclick_info (id INTEGER PRIMARY KEY, eventname TEXT, "
            "imagefile TEXT, display_order INTEGER, x INTEGER, y INTEGER, width INTEGER, "
            "height INTEGER);"
            "INSERT INTO eventgraphicclick_info (eventname, imagefile, display_order, x, y, "
            "width, height) VALUES ('EVW', 'left.png', 0, 0, 0, 1024, 576), "
            "('EVW', 'right.png', 0, 1024, 0, 1024, 576);"
            "CREATE TABLE eventgraphicclick_rect (id INTEGER PRIMARY KEY, event_name TEXT, "
            "x INTEGER, y INTEGER, width INTEGER, height INTEGER, sound TEXT, "
            "display_order INTEGER);"
            "INSERT INTO eventgraphicclick_rect (event_name, x, y, width, height, sound, "
            "display_order) VALUES ('EVW', 1100, 100, 100, 100, 'mina_a', 0), "
            "('EVW', 1300, 100, 100, 100, 'mina_b', 0), "
            "('EVW', 2000, 500, 100, 100, 'mina_c', 0), "
            "('EVW', 3000, 0, 10, 10, 'mina_d', 0);"
            "CREATE TABLE special_eventgraphic (event_name TEXT);");
        // Only the first two regions have voice files.
        WriteVoice("mina_a", 2000);
        WriteVoice("mina_b", 2000);
        Scenes::RegisterSceneClass(EventGraphicScene::kClassName,
                                   [] { return std::make_unique<EventGraphicScene>(); });
        WriteScript("s", "<eventgraphic name=\"EVW\" display=\"1\">\nつづき\n<pb>\n");
        Play("s");
        Step();
        Scene().OnButton(Scenes::ScenarioScene::kClickWindowButton);
        Step(20);
        // dynamic_cast gives null if any other scene is current.
        m_screen = dynamic_cast<EventGraphicScene*>(Manager().GetCurrentScene());
        ASSERT_NE(m_screen, nullptr);
    }

    EventGraphicScene* m_screen = nullptr;
};

TEST_F(EventGraphicSceneTest, APictureWiderThanTheScreenIsCentredWithItsRegions) {
    EXPECT_EQ(m_screen->m_axis, EventGraphicScene::kWide);
    // Centring the 2048-wide picture gives -512, half of what it exceeds a 1024-wide screen by.
    EXPECT_EQ(m_screen->m_offset.x, -512);
    EXPECT_EQ(m_screen->m_offset.y, 0);
    ASSERT_EQ(m_screen->m_images.size(), 2u);
    // The second picture's board moves by the same offset as the whole picture.
    EXPECT_EQ(m_screen->m_images[1].board->m_x, 1024 - 512);
    // FindRegion takes screen coordinates, so a picture point is shifted by the offset.
    const EventGraphicScene::ClickRegion* region = m_screen->FindRegion({1100 - 512, 100});
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->sound, "mina_a");
    // Unshifted, the point lands at picture x 1612, which lies in no region.
    EXPECT_EQ(m_screen->FindRegion({1100, 100}), nullptr);
}

TEST_F(EventGraphicSceneTest, RegionsAnswerWhereTheRowsPutThemBeyondThePictureToo) {
    ASSERT_EQ(m_screen->m_regions.size(), 4u);
    const EventGraphicScene::ClickRegion& across = m_screen->m_regions[2];
    EXPECT_EQ(across.sound, "mina_c");
    EXPECT_EQ(across.width, 100);
    EXPECT_EQ(across.height, 100);
    // Both points lie inside their regions but outside the picture; (2090, 590) is below the
    // picture's 576 rows.
    for (const auto& [x, y, sound] : {std::tuple{2090, 590, "mina_c"}, {3005, 5, "mina_d"}}) {
        const EventGraphicScene::ClickRegion* region = m_screen->FindRegion({x - 512, y});
        ASSERT_NE(region, nullptr) << sound;
        EXPECT_EQ(region->sound, sound);
    }
    const Debug::DebugManager* debug = Debug::DebugManager::GetInstance();
    ASSERT_TRUE(debug && debug->GetDialog());
    const std::string log = debug->GetDialog()->GetLogText();
    // Only regions reaching past the picture are logged, each with its sound in parentheses.
    for (const char* sound : {"mina_a", "mina_b"})
        EXPECT_EQ(log.find(std::string("(") + sound + ")"), std::string::npos) << log;
    for (const char* sound : {"mina_c", "mina_d"})
        EXPECT_NE(log.find(std::string("(") + sound + ")"), std::string::npos) << log;
}

TEST_F(EventGraphicSceneTest, ASecondRegionStopsTheFirstVoice) {
    Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
    // The point is 50 pixels inside mina_a after the offset; the next click hits mina_b the same
    // way.
    Click({1100 - 512 + 50, 150});
    EXPECT_TRUE(sounds.IsLoaded("mina_a"));
    Click({1300 - 512 + 50, 150});
    // Playing the second voice unloads the first one.
    EXPECT_FALSE(sounds.IsLoaded("mina_a"));
    EXPECT_TRUE(sounds.IsLoaded("mina_b"));
    EXPECT_EQ(m_screen->m_playingSound, "mina_b");
}

}  // namespace
