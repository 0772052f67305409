// The animation, facechange, cheekchange, objectcolor and camera commands on the play scene.
#include <gtest/gtest.h>

#include <string>

#include "controls/Accessory.h"
#include "objects/Animation.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "scenario/CommandRules.h"
#include "scenario/StageCommandFixture.h"

namespace {

using Objects::Animation;
using Objects::Character;
using ScenarioTest::Sjis;

// Each test starts with the hero character at the left standing position, room.png as the lower
// background and the lantern accessory at the UI position, and holds pointers to the hero and the
// lantern.
class ObjectLookCommandsTest : public ScenarioTest::StageCommandFixture {
protected:
    void SetUp() override {
        StageCommandFixture::SetUp();
        Play(R"(<set position="立ち絵左" object="hero">)");
        Play(R"(<set position="背景下" object="room.png">)");
        Play(R"(<accessory object="lantern" position="UI">)");
        m_hero = Only<Character>("立ち絵左");
        m_lantern = Only<Controls::Accessory>("UI");
        // A fatal failure in SetUp skips the test body, so the tests can dereference m_hero and
        // m_lantern without checking them.
        ASSERT_NE(m_hero, nullptr);
        ASSERT_NE(m_lantern, nullptr);
        // Drains the log lines the setup commands wrote, so each test's NewLines() sees only its
        // own commands.
        NewLines();
    }

    Character* m_hero = nullptr;
    Controls::Accessory* m_lantern = nullptr;
};

TEST_F(ObjectLookCommandsTest, APlayedAnimationTakesThePlaceOfTheRestingOneUntilItStops) {
    Frames(40);
    // Front animation 0 is the resting one and index 1 is the one played below; the references
    // stay valid while the hero lives.
    const Animation& heart = *m_hero->m_frontAnimations[0];
    const Animation& star = *m_hero->m_frontAnimations[1];
    // Playing star hides the resting heart rather than drawing both.
    Play(R"(<animation object="hero" type="star" loop="on">)");
    EXPECT_EQ(heart.m_visible, 0);
    EXPECT_EQ(star.m_visible, 1);
    EXPECT_EQ(star.m_playMode, Animation::kLooping);
    // Nine frames into the loop, star has moved to its second frame.
    Frames(9);
    EXPECT_EQ(star.m_currentFrame, 1);

    // Stopping star shows heart again from its first frame, not from where it was left.
    Play(R"(<animation object="hero" type="star" state="off">)");
    EXPECT_EQ(star.m_playMode, Animation::kStopped);
    EXPECT_EQ(heart.m_visible, 1);
    EXPECT_EQ(heart.m_currentFrame, 0);

    Play(R"(<animation object="hero" type="glow">)");
    // Without a loop attribute the animation plays once; glow is looked up among the back
    // animations.
    EXPECT_EQ(m_hero->m_backAnimations[0]->m_playMode, Animation::kOnce);
    EXPECT_EQ(NewLines(), "");
}

TEST_F(ObjectLookCommandsTest, AnAccessoryPartRestartsFromItsFirstFrame) {
    Animation& glint = *m_lantern->FindPart("glint");
    Play(R"(<animation object="lantern" type="glint" loop="on">)");
    Frames(7);
    ASSERT_EQ(glint.m_currentFrame, 1);
    // Playing a part that is already running restarts it at frame 0 and keeps it looping and
    // visible.
    Play(R"(<animation object="lantern" type="glint" loop="on">)");
    EXPECT_EQ(glint.m_currentFrame, 0);
    EXPECT_EQ(glint.m_playMode, Animation::kLooping);
    EXPECT_EQ(glint.m_visible, 1);
}

TEST_F(ObjectLookCommandsTest, FacesAndCheeksChangeByName) {
    // The face name selects an index: 表情２ gives 1 and 表情１ gives 0.
    Play(R"(<facechange object="hero" type="表情２">)");
    EXPECT_EQ(m_hero->m_faceIndex, 1);
    Play(R"(<facechange object="hero" type="表情１">)");
    EXPECT_EQ(m_hero->m_faceIndex, 0);
    Play(R"(<cheekchange object="hero" type="blush" visible="on">)");
    EXPECT_EQ(m_hero->m_cheeks.m_shown, 1);
    // Leaving out visible hides the cheeks, just as visible="off" would.
    Play(R"(<cheekchange object="hero" type="blush">)");
    EXPECT_EQ(m_hero->m_cheeks.m_shown, 0);
    Play(R"(<cheekchange object="hero" type="blush" visible="on">)");
    // The unknown set is ignored even though it asks to hide, so the blush shown before stays.
    Play(R"(<cheekchange object="hero" type="none" visible="off">)");
    EXPECT_EQ(m_hero->m_cheeks.m_shown, 1) << "an unknown set changes nothing";
    EXPECT_EQ(NewLines(), "");
}

TEST_F(ObjectLookCommandsTest, BadNamesAreReportedAndChangeNothing) {
    // Each malformed command is paired with the exact log line it must write, in UTF-8 before
    // conversion.
    const struct {
        const char* line;
        const char* log;
    } cases[] = {
        {R"(<animation type="star">)", "<animation>：objectの指定が必要です。\n"},
        {R"(<animation object="nobody" type="star">)",
         "<animation>：指定のobjectが存在しません。(nobody)\n"},
        {R"(<animation object="hero">)", "<animation>：typeの指定が必要です。\n"},
        {R"(<animation object="hero" type="wink">)",
         "<animation>：指定のアニメーションが存在しません。(wink)\n"},
        {R"(<animation object="room.png" type="star">)",
         "<animation>：指定のアニメーションが存在しません。(star)\n"},
        {R"(<facechange type="表情２">)", "<facechange>：objectの指定が必要です。\n"},
        {R"(<facechange object="room.png" type="表情２">)",
         "<facechange>：キャラクターが見つかりません。(room.png)\n"},
        {R"(<facechange object="hero">)", "<facechange>：無効なインデックスが指定されました。()\n"},
        {R"(<facechange object="hero" type="表情100">)",
         "<facechange>：無効なインデックスが指定されました。(表情100)\n"},
        {R"(<cheekchange type="blush">)", "<cheekchange>：objectの指定が必要です。\n"},
        {R"(<cheekchange object="hero">)", "<cheekchange>：typeの指定が必要です。(hero)\n"},
        {R"(<cheekchange object="hero" type="blush" visible="yes">)",
         "<cheekchange>：visibleに不明な値が指定されました。yes)\n"},
        {R"(<cheekchange object="nobody" type="blush">)",
         "<cheekchange>：キャラクターが見つかりません。(nobody)\n"},
        {R"(<cheekchange object="lantern" type="blush">)",
         "<cheekchange>：キャラクターではありません。(lantern)\n"},
        {R"(<objectcolor color="ff0000">)", "<objectcolor>：オブジェクトの指定が必要です。\n"},
        {R"(<objectcolor object="nobody" alpha="1">)",
         "<objectcolor>：オブジェクトがありません。(nobody)\n"},
        {R"(<objectcolor object="hero" color="1,2,3" alpha="1">)",
         "<objectcolor>：色指定に誤りがあります。(1,2,3)\n"},
    };
    for (const auto& c : cases) {
        // No bad command stops the scenario: each one still returns kPlaying.
        EXPECT_EQ(Play(c.line), Scenario::kPlaying);
        // The engine logs in Shift_JIS, so the expected text is converted before comparing.
        EXPECT_EQ(NewLines(), Sjis(c.log)) << c.line;
    }
    // None of the rejected commands touched the hero: face 0, white tint, and the fade-in still
    // running.
    EXPECT_EQ(m_hero->m_faceIndex, 0);
    EXPECT_EQ(m_hero->m_colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(m_hero->m_state, Character::StateFadingIn);
}

TEST_F(ObjectLookCommandsTest, ObjectColourTintsAndItsAlphaEndsAFadeIn) {
    // A six-digit hex colour tints all four corners alike and leaves opacity at 255.
    Play(R"(<objectcolor object="room.png" color="ffb890">)");
    const auto* room = Only<Objects::Background>("背景下");
    EXPECT_EQ(room->m_colors,
              (std::array<std::uint32_t, 4>{0xFFB890, 0xFFB890, 0xFFB890, 0xFFB890}));
    EXPECT_EQ(room->m_opacity, 255);

    // Setting alpha ends the hero's fade-in at once and leaves opacity at the given value.
    Play(R"(<objectcolor object="hero" alpha="120">)");
    EXPECT_EQ(m_hero->m_opacity, 120);
    EXPECT_EQ(m_hero->m_state, Character::StateShown);
    // A negative alpha becomes 0, and the lantern's fade mode and fade step are cleared.
    Play(R"(<objectcolor object="lantern" alpha="-5">)");
    EXPECT_EQ(m_lantern->m_opacity, 0);
    EXPECT_EQ(m_lantern->m_fadeMode, Controls::Accessory::FadeNone);
    EXPECT_EQ(m_lantern->m_fadeStep, 0);
}

TEST_F(ObjectLookCommandsTest, TheCameraMovesZoomsAndResetsOverItsSteps) {
    const Drawing::MovableCamera& camera = m_scene->m_movableCamera;
    // With speed 0, one UpdateMove reaches the end point, and the requested (1536, 288) ends at
    // (1024, 0).
    Play(R"(<camera action="move" x="1536" y="288" speed="0">)");
    m_scene->m_movableCamera.UpdateMove();
    EXPECT_EQ(camera.GetX(), 1024);
    EXPECT_EQ(camera.GetY(), 0);
    Play(R"(<camera action="zoom" scale="1.5" speed="2">)");
    // With speed 2, three zoom steps reach the target scale of 1.5.
    for (int i = 0; i < 3; ++i) m_scene->m_movableCamera.UpdateZoom();
    EXPECT_FLOAT_EQ(camera.GetZoom(), 1.5f);
    Play(R"(<camera action="reset">)");
    // Reset returns x to 0 and zoom to 1.0 after one step of each.
    m_scene->m_movableCamera.UpdateMove();
    m_scene->m_movableCamera.UpdateZoom();
    EXPECT_EQ(camera.GetX(), 0);
    EXPECT_FLOAT_EQ(camera.GetZoom(), 1.0f);
    EXPECT_EQ(NewLines(), "");

    // Zoom without speed, an unknown action and a missing action each write one line, in that
    // order.
    Play(R"(<camera action="zoom" scale="2">)");
    Play(R"(<camera action="pan" speed="1">)");
    Play(R"(<camera speed="1">)");
    EXPECT_EQ(NewLines(), Sjis("<camera>：speedの指定が必要です。\n"
                               "<action>：不明なactionです。(pan)\n"
                               "<camera>：actionの指定が必要です。\n"));
    // Not while jumping nor inside a select-item block.
    for (const auto& [mode, inSelectItem] : {std::pair{int{Scenario::kJump}, 0}, std::pair{0, 1}}) {
        // In jump mode, or inside a select-item block, the move command runs and one step follows,
        // and x must still read 0.
        SetMode(mode);
        Conductor().m_inSelectItem = inSelectItem;
        Play(R"(<camera action="move" x="0" y="0" speed="0">)");
        m_scene->m_movableCamera.UpdateMove();
        EXPECT_EQ(camera.GetX(), 0);
    }
}

}  // namespace
