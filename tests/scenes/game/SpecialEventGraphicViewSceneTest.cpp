// The gallery's picture viewer over the gallery: each page with its picture and arrows, the
// voice mode (regions play their voices, the first region read wins, Back and a right click
// only leave the mode), an event without pages, and picture names that leave their folder.
#include <gtest/gtest.h>

#include <functional>

#include "audio/BgmManager.h"
#include "audio/OggFixture.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/TextureBoard.h"
#include "objects/BoardObject.h"
#include "scenes/game/GalleryFixture.h"
#include "utility/TextConversion.h"

namespace {

using ScenesTest::GalleryFixture;
using SpecialEventGraphicViewSceneTest = GalleryFixture;

// Inside the viewer's 37 x 28 !_back button at 925 541.
constexpr Input::Point kViewerReturn{940, 555};

Audio::SoundManager& Sounds() { return *Audio::SoundManager::GetInstance(); }

// Returns -1 when the layout has no such part, so a missing part is not read as hidden.
int Visible(Scenes::Scene& scene, const char* part) {
    const Objects::Object* found = scene.m_layout.FindPart(part);
    return found ? found->m_visible : -1;
}

TEST_F(SpecialEventGraphicViewSceneTest, EachPageShowsItsPictureAndStopsTheVoice) {
    OpenGallery();
    Scenes::SpecialEventGraphicViewScene& viewer = OpenViewer("P02");
    struct Turn {
        const char* what;
        Input::Point button;
        int page;
        std::size_t rects;
    };
    // {-1, -1} marks the opening state, which is checked without a click. Page 0 has the two
    // overlapping regions, page 1 one and page 2 none; the back arrow hides on page 0 and next
    // hides on page 2.
    const Turn turns[] = {{"opened", {-1, -1}, 0, 2},
                          {"next", kViewerNext, 1, 1},
                          {"next", kViewerNext, 2, 0},
                          {"back", kViewerBack, 1, 1},
                          {"back", kViewerBack, 0, 2}};
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what + std::to_string(turn.page));
        if (turn.button.x >= 0) {
            // v_first is loaded and playing before each press, so the check after it shows that
            // the page change stopped it.
            ASSERT_TRUE(Sounds().Load("v_first", 2, false, true));
            Sounds().Play("v_first", false);
            Press(turn.button);
            EXPECT_TRUE(Sounds().HasEnded("v_first")) << "a page change stops the voice";
        }
        EXPECT_EQ(viewer.m_page, turn.page);
        ASSERT_NE(viewer.m_image, nullptr);
        // The width names the page file: 72 means p02_1.png.
        EXPECT_EQ(viewer.m_image->GetWidth(), 64 + 8 * turn.page) << "p02_<page>.png";
        EXPECT_EQ(viewer.m_clickRects.size(), turn.rects);
        EXPECT_EQ(Visible(viewer, "Illust_back"), turn.page != 0 ? 1 : 0);
        EXPECT_EQ(Visible(viewer, "Illust_next"), turn.page != 2 ? 1 : 0);
    }
    Press(kViewerReturn);
    EXPECT_NE(Gallery(), nullptr);
}

TEST_F(SpecialEventGraphicViewSceneTest, VoiceModePlaysTheRegionsAndBackOnlyLeavesIt) {
    m_tree.Write("Resource/Sound/BGM/m.ogg",
                 AudioTest::EncodeOgg(AudioTest::Tone(kSampleRate, 2, kSampleRate, 330, 0.3), 2,
                                      kSampleRate));
    OpenGallery();
    Audio::BgmManager::GetInstance()->Push("m");
    Scenes::SpecialEventGraphicViewScene& viewer = OpenViewer("P02");
    ASSERT_FALSE(Sounds().HasEnded("m"));
    // Outside voice mode a click on a region loads nothing.
    Click({200, 200});
    EXPECT_FALSE(Sounds().IsLoaded("v_first")) << "outside the voice mode a click plays nothing";

    Press(kVoiceMode);
    EXPECT_EQ(viewer.m_clickMode, 1);
    auto* mode = dynamic_cast<Controls::Button*>(viewer.m_layout.FindPart("!_cgclick"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->m_enabled, 0);
    EXPECT_TRUE(Sounds().HasEnded("m")) << "the music stops";

    // 200 200 lies in both page 0 regions and the first region read wins. 320 320 lies only in the
    // second, and playing it unloads the first.
    Click({200, 200});
    EXPECT_TRUE(Sounds().IsLoaded("v_first")) << "of two overlapping regions the first read";
    EXPECT_FALSE(Sounds().IsLoaded("v_second"));
    Click({320, 320});
    EXPECT_TRUE(Sounds().IsLoaded("v_second"));
    EXPECT_FALSE(Sounds().IsLoaded("v_first")) << "one voice at a time";
    Press(kViewerNext);
    EXPECT_EQ(viewer.m_clickMode, 1) << "a page change keeps the mode";
    // 550 150 is inside the page 1 region, 500..600 by 100..200.
    Click({550, 150});
    EXPECT_TRUE(Sounds().IsLoaded("v_page1"));

    // The right click leaves voice mode, enables the mode button again and resumes the music, but
    // keeps the viewer open.
    Click({550, 150}, 1);
    EXPECT_EQ(viewer.m_clickMode, 0);
    EXPECT_EQ(mode->m_enabled, 1);
    EXPECT_FALSE(Sounds().HasEnded("m")) << "the music starts again";
    EXPECT_EQ(Viewer(), &viewer) << "the right click only left the mode";

    Press(kVoiceMode);
    // In voice mode Back only leaves the mode; the second Back returns to the gallery.
    Press(kViewerReturn);
    EXPECT_EQ(viewer.m_clickMode, 0);
    EXPECT_EQ(Viewer(), &viewer);
    Press(kViewerReturn);
    EXPECT_NE(Gallery(), nullptr);
}

// Forty regions of 20 x 20 in rows of ten on the last page: every one of them plays, the
// last one read as well.
TEST_F(SpecialEventGraphicViewSceneTest, APageHasAsManyRegionsAsItsRows) {
    std::string rows;
    // Region k sits at column k % 10 and row k / 10, counted from 100 100. k = 39 is at 280 160,
    // which the click at 285 165 hits, and only that region names v_page1.
    for (int k = 0; k < 40; ++k)
        rows += std::string(k ? ", " : "") + "('P02', " + std::to_string(100 + 20 * (k % 10)) +
                ", " + std::to_string(100 + 20 * (k / 10)) + ", 20, 20, '" +
                (k == 39 ? "v_page1" : "v_first") + "', 2)";
    ExecGame(
        "INSERT INTO eventgraphicclick_rect (event_name, x, y, width, height, sound, "
        "display_order) VALUES " +
        rows + ";");
    OpenGallery();
    Scenes::SpecialEventGraphicViewScene& viewer = OpenViewer("P02");
    Press(kViewerNext);
    Press(kViewerNext);
    ASSERT_EQ(viewer.m_page, 2);
    EXPECT_EQ(viewer.m_clickRects.size(), 40u);
    Press(kVoiceMode);
    Click({285, 165});
    EXPECT_TRUE(Sounds().IsLoaded("v_page1"));
}

TEST_F(SpecialEventGraphicViewSceneTest, AnEventWithoutPagesStaysOpenUntilNext) {
    OpenGallery();
    // NONE has no page rows, so the viewer opens with no image and stays up.
    Scenes::SpecialEventGraphicViewScene& viewer = OpenViewer("NONE");
    Step(5);
    ASSERT_EQ(Viewer(), &viewer) << "opening did not go back from a scene not yet shown";
    EXPECT_EQ(viewer.m_image, nullptr);
    // Back does nothing on page 0, and Next then leaves for the gallery.
    Press(kViewerBack);
    EXPECT_EQ(Viewer(), &viewer);
    Press(kViewerNext);
    EXPECT_NE(Gallery(), nullptr);
}

TEST_F(SpecialEventGraphicViewSceneTest, PictureNamesOutsideTheirFolderAreRefused) {
    // The relative ones would reach Event/p01.png, which exists.
    const std::string names[] = {"..\\Event\\p01.png", "../Event/p01.png",
                                 (m_tree.Path() / "Resource/Texture/Event/p01.png").string()};
    std::string rows;
    // Three OUT pages, one for each name, by display_order 0 to 2.
    for (int page = 0; page < 3; ++page)
        rows += std::string(page ? ", " : "") + "('OUT', '" + names[page] + "', " +
                std::to_string(page) + ")";
    ExecGame("INSERT INTO eventgraphicclick_info (eventname, imagefile, display_order) VALUES " +
             rows + ", ('P04', '../p01.png', 0); INSERT INTO systemvariable VALUES ('P04', 2);");
    OpenGallery();
    Scenes::EventGraphicItem* item = Item("P04");
    ASSERT_NE(item, nullptr);
    // The refused thumbnail is logged once, yet the item is still shown.
    EXPECT_EQ(LogCount("../p01.png"), 1) << "the thumbnail name is refused";
    Scenes::SpecialEventGraphicViewScene& viewer = OpenViewer("OUT");
    // Each page keeps no image and logs its name once, and Next moves on to the following page.
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(names[page]);
        EXPECT_EQ(viewer.m_page, page);
        EXPECT_EQ(viewer.m_image, nullptr);
        EXPECT_EQ(LogCount(names[page]), 1);
        Press(kViewerNext);
    }
}

}  // namespace
