// The picture gallery over a play scene: what locked, new and seen items show and do, a
// picture unlocked in play, the pages (buttons, arrows, wheel, the limit of six), the
// "complete" item and the summary flag, and a movie played through the movie scene, after
// which the music plays again.
#include <gtest/gtest.h>

#include <functional>

#include "audio/BgmManager.h"
#include "audio/OggFixture.h"
#include "audio/SoundManager.h"
#include "controls/Button.h"
#include "drawing/MovieFiles.h"
#include "objects/BoardObject.h"
#include "platform/movie_driver.h"
#include "scenes/MovieScene.h"
#include "scenes/game/GalleryFixture.h"

namespace {

using ScenesTest::GalleryFixture;
using SpecialGraphicSceneTest = GalleryFixture;

// Returns a point 50 to the right of and 20 below an item's place, so a click lands within the
// item and not on its corner; for example, (100, 200) becomes (150, 220).
Input::Point Inside(Input::Point place) { return {place.x + 50, place.y + 20}; }

// Returns the part's visibility flag, or -1 when the layout has no part of that name, so a missing
// part fails a comparison with 0 or 1 instead of being dereferenced.
int PartVisible(Scenes::EventGraphicItem& item, const char* part) {
    const Objects::Object* found = item.m_layout.FindPart(part);
    return found ? found->m_visible : -1;
}

TEST_F(SpecialGraphicSceneTest, ItemsShowTheirStateAndOnlyUnlockedOnesOpen) {
    OpenGallery();
    ASSERT_EQ(Gallery()->m_items.size(), 12u) << "two movies, then ten pictures";
    struct Case {
        const char* event;
        int unlocked;
        int newMark;
    };
    // QV_OP is unlocked and new, QV_ED is locked, P01 is unlocked but already seen, P02 is
    // unlocked and new, and P03 is locked; a locked item never shows the new mark.
    const Case cases[] = {
        {"QV_OP", 1, 1}, {"QV_ED", 0, 0}, {"P01", 1, 0}, {"P02", 1, 1}, {"P03", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        Scenes::EventGraphicItem* item = Item(c.event);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_unlocked, c.unlocked);
        EXPECT_EQ(PartVisible(*item, "thumbnail"), c.unlocked) << "a locked item shows its lock";
        EXPECT_EQ(PartVisible(*item, "new"), c.newMark);
    }
    // "002" in the digit cells, each a block of red 20 d + 10.
    const Input::Point second = ItemPlace(2);
    // Each cell is sampled 5 pixels in from its left edge, and the cells sit 11 pixels apart. The
    // bits from 16 upward give 20 d + 10, so the third cell's digit 2 reads 50.
    for (const auto& [x, digit] : {std::pair{10, 0}, {21, 0}, {32, 2}})
        EXPECT_EQ(Pixel(second.x + x + 5, second.y + 67) >> 16, 20u * digit + 10) << x;

    // P03 is the locked picture at the third place, so the click leaves its variable at 0 and the
    // scene stack unchanged.
    Click(Inside(ItemPlace(3)));
    Step(3);
    EXPECT_EQ(SystemInt("P03"), 0);
    ASSERT_NE(Gallery(), nullptr) << "a locked picture does not open";

    Scenes::SpecialGraphicScene* gallery = Gallery();
    Scenes::EventGraphicItem* item = Item("P02");
    // The click itself marks P02 seen and hides its new mark, before any step opens the viewer.
    Click(Inside(ItemPlace(2)));
    EXPECT_EQ(SystemInt("P02"), Scenes::EventGraphicItem::kSeen);
    EXPECT_EQ(PartVisible(*item, "new"), 0);
    Step(3);
    ASSERT_NE(Viewer(), nullptr);
    EXPECT_EQ(Viewer()->m_pageCount, 3);
    EXPECT_EQ(Viewer()->m_returnScene, gallery);
    // The second argument selects the right button.
    Click({512, 300}, 1);
    Step(5);
    ASSERT_EQ(Gallery(), gallery) << "a right click returns from the viewer";
    EXPECT_EQ(PartVisible(*Item("P02"), "new"), 0) << "back from the viewer, no longer new";
}

TEST_F(SpecialGraphicSceneTest, APictureSeenInPlayUnlocksAsNew) {
    // Opens the gallery after this play line has shown P03, which sets its variable to 1; the
    // picture is then unlocked but still new.
    OpenGallery("<eventgraphic name=\"P03\" display=\"1\" button=\"off\">\n");
    EXPECT_EQ(SystemInt("P03"), 1);
    Scenes::EventGraphicItem* item = Item("P03");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_unlocked, 1);
    EXPECT_EQ(PartVisible(*item, "new"), 1);
    auto* thumbnail = dynamic_cast<Objects::BoardObject*>(item->m_layout.FindPart("thumbnail"));
    ASSERT_NE(thumbnail, nullptr);
    // A non-null quad means the thumbnail image was loaded for the now unlocked picture.
    EXPECT_NE(thumbnail->m_quad, nullptr);
}

// The wheel is the base scene's: it turns no page.
TEST_F(SpecialGraphicSceneTest, PagesTurnWithButtonsAndArrowsButNotTheWheel) {
    OpenGallery();
    struct Turn {
        const char* what;
        std::function<void()> act;
        int page;
    };
    // The turns run in order, and each starts from the page the one before left. The pages are 0
    // to 2, so "next" on page 2, "previous" on page 0 and page button 4 all leave the page where
    // it was; page buttons are numbered from 1.
    const Turn turns[] = {
        {"next arrow", [&] { Press(kNextButton); }, 1},
        {"wheel towards the player", [&] { Wheel(-1); }, 1},
        {"wheel away from the player", [&] { Wheel(1); }, 1},
        {"next arrow again", [&] { Press(kNextButton); }, 2},
        {"next arrow on the last page", [&] { Press(kNextButton); }, 2},
        {"a page button beyond the pages", [&] { Press(PageButton(4)); }, 2},
        {"page button 1", [&] { Press(PageButton(1)); }, 0},
        {"previous arrow on the first page", [&] { Press(kPreviousButton); }, 0},
        {"page button 3", [&] { Press(PageButton(3)); }, 2},
        {"previous arrow", [&] { Press(kPreviousButton); }, 1},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.what);
        turn.act();
        EXPECT_EQ(Gallery()->m_page, turn.page);
        // Page buttons sp_gallery_01 to _03 each mark one page, and only the button for the
        // current page is held; on page 1 that is sp_gallery_02.
        for (int p = 1; p <= 3; ++p) {
            const auto* button = dynamic_cast<Controls::Button*>(
                Gallery()->m_layout.FindPart("sp_gallery_0" + std::to_string(p)));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->m_held, p == turn.page + 1 ? 1 : 0) << p;
        }
    }
    // The last turn left the gallery on the second page, whose first item is P11.
    ASSERT_NE(Item("P11"), nullptr);
    EXPECT_EQ(Item("P11")->m_x, ItemPlace(1).x) << "each page starts at the first place";

    Press(PageButton(3));
    ASSERT_EQ(Gallery()->m_items.size(), 1u);
    Scenes::EventGraphicItem& complete = *Gallery()->m_items[0];
    EXPECT_EQ(complete.GetEventName(), "complete");
    EXPECT_EQ(complete.m_unlocked, 0) << "not every picture is unlocked";
    EXPECT_EQ(SystemInt("complete"), 0);
    // The complete item's number reads 0, 2, 1, so the cells give 10, 50 and 30.
    for (const auto& [x, digit] : {std::pair{10, 0}, {21, 2}, {32, 1}})
        EXPECT_EQ(Pixel(ItemPlace(1).x + x + 5, ItemPlace(1).y + 67) >> 16, 20u * digit + 10) << x;
}

TEST_F(SpecialGraphicSceneTest, MoreThanSixtyPicturesStopAtSixPages) {
    std::string rows;
    // Builds "('Q1', 0, 200), ('Q2', 0, 200), …" up to Q45. Each row adds one more picture, taking
    // the gallery beyond what six pages hold.
    for (int k = 1; k <= 45; ++k)
        rows += (k > 1 ? ", ('Q" : "('Q") + std::to_string(k) + "', 0, 200)";
    ExecGame("INSERT INTO special_eventgraphic VALUES " + rows + ";");
    OpenGallery();
    EXPECT_EQ(Gallery()->m_pageCount, 6);
    EXPECT_EQ(LogCount("pages of pictures"), 1);
    // Page button 6 selects index 5, the last page; the next arrow cannot go past it.
    Press(PageButton(6));
    EXPECT_EQ(Gallery()->m_page, 5);
    EXPECT_EQ(Gallery()->m_items.size(), 10u);
    Press(kNextButton);
    EXPECT_EQ(Gallery()->m_page, 5);
}

TEST_F(SpecialGraphicSceneTest, EveryPictureUnlockedCompletesTheGallery) {
    std::string rows;
    // The leading zero is added below 10, so k = 3 gives 'P03' and k = 12 gives 'P12'. Together
    // with P01 and P02, which are already set, every picture from P01 to P20 is unlocked.
    for (int k = 3; k <= 20; ++k)
        rows += std::string(k > 3 ? ", " : "") + "('P" + (k < 10 ? "0" : "") + std::to_string(k) +
                "', 1)";
    ExecGame("INSERT INTO systemvariable VALUES " + rows + ";");
    OpenGallery();
    EXPECT_EQ(SystemInt("all02"), 0) << "\"complete\" itself is not unlocked yet";
    // The complete item lies on the third page; showing that page is what unlocks it, and it
    // appears as new.
    Press(PageButton(3));
    Scenes::EventGraphicItem* complete = Item("complete");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(SystemInt("complete"), 1);
    EXPECT_EQ(complete->m_unlocked, 1);
    EXPECT_EQ(PartVisible(*complete, "new"), 1);
    auto* thumbnail = dynamic_cast<Objects::BoardObject*>(complete->m_layout.FindPart("thumbnail"));
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_NE(thumbnail->m_quad, nullptr) << "complete.png";

    // Back to the play scene; the next visit finds everything seen.
    Press({940, 555});
    ASSERT_EQ(Gallery(), nullptr);
    // A fresh gallery is pushed over the play scene; after two steps the summary flag is set,
    // because complete was unlocked on the earlier visit.
    Scenes::Scene* again = Manager().CreateScene(Scenes::SpecialGraphicScene::kClassName);
    Manager().PushScene(again, Manager().GetCurrentScene());
    Step(2);
    EXPECT_EQ(SystemInt("all02"), 1);
}

TEST_F(SpecialGraphicSceneTest, AMoviePlaysThroughTheMovieSceneAndReturns) {
    Platform::MovieDriver movies;  // the movie plays on the test's time
    // Writes a short colour movie under the name the QV_OP item plays, so the movie scene has a
    // file to open.
    ASSERT_TRUE(DrawingTest::MakeColorMovie(m_tree.Path() / "Resource/Movie/QV_OP.dat", 64, 36,
                                            0x3050A0, 0.2));
    m_tree.Write("Resource/Sound/BGM/m.ogg",
                 AudioTest::EncodeOgg(AudioTest::Tone(kSampleRate, 2, kSampleRate, 330, 0.3), 2,
                                      kSampleRate));
    Scenes::SpecialGraphicScene& gallery = OpenGallery();
    // The music is started before the click so that the movie scene's stopping of it, and its
    // return afterwards, can be checked.
    Audio::BgmManager::GetInstance()->Push("m");
    Click(Inside(MoviePlace(1)));
    Step(2);
    auto* movie = dynamic_cast<Scenes::MovieScene*>(Manager().GetCurrentScene());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_movieName, "QV_OP");
    EXPECT_FALSE(Audio::SoundManager::GetInstance()->IsLoaded("m")) << "the movie is heard alone";
    // Each pass advances the movie by one driver step and runs a frame, until the movie scene
    // leaves. The bound of 300 passes stops the test from hanging if it never does.
    for (int i = 0; i < 300 && Manager().GetCurrentScene() == movie; ++i) {
        movies.Play(Platform::MovieDriver::kStepSeconds);
        Step();
    }
    EXPECT_EQ(Gallery(), &gallery);
    EXPECT_EQ(SystemInt("QV_OP"), Scenes::EventGraphicItem::kSeen) << "the movie keeps it seen";
    ASSERT_NE(Item("QV_OP"), nullptr);
    EXPECT_EQ(PartVisible(*Item("QV_OP"), "new"), 0) << "back from the movie, no longer new";
    EXPECT_FALSE(Audio::SoundManager::GetInstance()->HasEnded("m")) << "the music comes back";
    // The second movie place holds QV_ED, which is locked.
    Click(Inside(MoviePlace(2)));
    Step(2);
    EXPECT_EQ(Gallery(), &gallery) << "the locked ending does not play";
}

}  // namespace
