// The accessory, picture, eventgraphicend and move commands on the play scene.
#include <gtest/gtest.h>

#include <string>

#include "controls/Accessory.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "scenario/CommandRules.h"
#include "scenario/MoveCommand.h"
#include "scenario/StageCommandFixture.h"
#include "variable/PlayData.h"

namespace {

using Objects::Background;
using Objects::Character;
using Scenario::MoveCommand;
using ScenarioTest::Sjis;

// Runs the move-family commands on a StageCommandFixture scene with two anchors set: 立ち絵１ at x 205
// and 立ち絵中左 at x 384, the points the tests expect objects to reach.
class MoveCommandTest : public ScenarioTest::StageCommandFixture {
protected:
    void SetUp() override {
        StageCommandFixture::SetUp();
        m_settings.m_positionSetting.character01 = {205, 0};
        m_settings.m_positionSetting.characterCenterLeft = {384, 0};
    }
    Character& Hero() {
        // Sets hero on 立ち絵左 and lets ten frames pass; the returned reference assumes exactly one
        // Character is there.
        Play(R"(<set position="立ち絵左" object="hero">)");
        Frames(10);
        return *Only<Character>("立ち絵左");
    }
};

TEST_F(MoveCommandTest, AccessoriesStartAtTheAnchorOrTheGivenPointAndFadeIn) {
    Play(R"(<accessory object="lantern" position="立ち絵１" y="40" movex="1.5" jumpblock="b">)");
    auto* lantern = Only<Controls::Accessory>("立ち絵１");
    ASSERT_NE(lantern, nullptr);
    // x comes from the 立ち絵１ anchor (205) and y from the given 40.
    EXPECT_EQ(lantern->m_start.x, 205);
    EXPECT_EQ(lantern->m_start.y, 40);
    EXPECT_EQ(lantern->m_moveStepX, 1.5f);
    EXPECT_EQ(lantern->m_jumpBlock, "b");
    EXPECT_EQ(lantern->m_fadeMode, Controls::Accessory::FadeIn);
    EXPECT_EQ(lantern->m_fadeStep, 16);

    // In skip-all mode the fade step is 255, so the accessory shows at once, and nothing is
    // logged.
    SetMode(Scenario::kSkipAll);
    Play(R"(<accessory object="lantern" position="背景上" x="7">)");
    EXPECT_EQ(Only<Controls::Accessory>("背景上")->m_fadeStep, 255);
    EXPECT_EQ(NewLines(), "");

    // doll is a character description placed in the accessory folder, so it is refused as not an
    // accessory.
    WriteCompiled("Resource/Object/Accessory/doll.tsobj", CharacterDescription("doll"));
    const struct {
        const char* line;
        const char* log;
    } refused[] = {
        {R"(<accessory position="UI">)", "<accessory>：objectの指定が必要です。\n"},
        {R"(<accessory object="lantern">)", "<accessory>：positionの指定が必要です。\n"},
        {R"(<accessory object="lantern" position="外">)",
         "<accessory>：不明なレイヤーです。(外)\n"},
        {R"(<accessory object="doll" position="UI">)",
         "<accessory>：アクセサリーではないオブジェクトが指定されています。(doll)\n"},
        {R"(<accessory object="../Character/hero" position="UI">)",
         "<accessory>：フォルダの外のファイルは指定できません。(../Character/hero)\n"},
        {R"(<accessory object="lantern" position="UI" jumpfile="..\ch2" jumpblock="b">)",
         "<accessory>：フォルダの外のファイルは指定できません。(..\\ch2)\n"},
        {R"(<accessory object="lantern" position="UI" jumpfile="/tmp/ch2" jumpblock="b">)",
         "<accessory>：フォルダの外のファイルは指定できません。(/tmp/ch2)\n"},
    };
    // Each refused line logs exactly one line and adds nothing to the UI layer.
    for (const auto& c : refused) {
        Play(c.line);
        EXPECT_EQ(NewLines(), Sjis(c.log)) << c.line;
    }
    EXPECT_TRUE(LayerObjects("UI").empty());
}

// Without its picture an accessory is still made: its parts move and draw.
TEST_F(MoveCommandTest, AnAccessoryWithoutItsPictureIsStillMadeWithALogLine) {
    // The description names image none.png, which is never written.
    WriteCompiled("Resource/Object/Accessory/dim.tsobj",
                  "accessory\nname dim\nimage none.png\nanchor 0 0\nboard 0 0 64 64\n"
                  "animation flame 24 -10\npart 4 64 0 16 16\n");
    NewLines();
    Play(R"(<accessory object="dim" position="立ち絵１">)");
    auto* dim = Only<Controls::Accessory>("立ち絵１");
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->m_mainQuad, nullptr);
    EXPECT_NE(NewLines().find(Sjis("<accessory>：アクセサリーの画像を読み込めません。(dim)")),
              std::string::npos);
    // Even without its picture the accessory fades to full opacity within 20 frames and can be
    // drawn.
    Frames(20);
    EXPECT_EQ(dim->m_opacity, 255);
    Layers().Draw();
}

TEST_F(MoveCommandTest, PicturesFadeInAtTheirPointAndEventGraphicEndClearsTheEventLayers) {
    Play(R"(<picture name="ev.png" x="30" y="-4" position="エフェクト下">)");
    auto* picture = Only<Objects::EventImage>("エフェクト下");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_x, 30);
    EXPECT_EQ(picture->m_y, -4);
    EXPECT_EQ(picture->m_fadeState, Objects::EventImage::kFadeIn);

    // An unknown layer is passed over without a log line; only the missing y below is logged.
    Play(R"(<picture name="ev.png" x="0" y="0" position="どこにもない">)");
    Play(R"(<picture name="ev.png" x="0" position="UI">)");
    EXPECT_EQ(NewLines(), Sjis("<picture>：yの指定が必要です。\n"));

    Play(R"(<set position="イベント下" object="ev.png">)");
    Play(R"(<set position="イベント上" object="ev.png">)");
    // Sets the play data and scene id as a clickable event picture would, so the command below has
    // something to clear.
    Variable::PlayData& data = m_play;
    data.eventGraphicName = "ev";
    data.clickableEventGraphic = 3;
    m_scene->m_eventGraphicId = 3;
    // eventgraphicend empties the lower layer at once and fades the upper one out. It also hides
    // the click window and resets every field set above.
    Play("<eventgraphicend>");
    EXPECT_TRUE(LayerObjects("イベント下").empty());
    EXPECT_EQ(Only<Objects::EventImage>("イベント上")->m_fadeState, Objects::EventImage::kFadeOut);
    EXPECT_EQ(m_scene->m_eventGraphicClick.m_visible, 0);
    EXPECT_EQ(m_scene->m_eventGraphicId, 0);
    EXPECT_EQ(data.clickableEventGraphic, 0);
    EXPECT_EQ(data.eventGraphicName, "");
}

TEST_F(MoveCommandTest, SpeedsCurvesAndDestinationsAreReadAsWritten) {
    // The expected frames are six hundredths of the speed: 500 gives 30 and -100 gives -6. An
    // empty speed gives 60 and a non-number gives 0.
    EXPECT_EQ(MoveCommand::SpeedToFrames("500"), 30);
    EXPECT_EQ(MoveCommand::SpeedToFrames(""), 60);
    EXPECT_EQ(MoveCommand::SpeedToFrames("fast"), 0);
    EXPECT_EQ(MoveCommand::SpeedToFrames("-100"), -6);
    EXPECT_EQ(MoveCommand::CurveFromName("line"), 0);
    EXPECT_EQ(MoveCommand::CurveFromName("acc"), 1);
    EXPECT_EQ(MoveCommand::CurveFromName("dec"), 2);
    // Curve names match case-sensitively: "Dec" falls to 0, like "line".
    EXPECT_EQ(MoveCommand::CurveFromName("Dec"), 0);
    EXPECT_EQ(MoveCommand::ParseDestination("100, -50").x, 100);
    EXPECT_EQ(MoveCommand::ParseDestination("100, -50").y, -50);
    NewLines();
    // Three numbers are refused: x comes back as 0 and one line is logged.
    EXPECT_EQ(MoveCommand::ParseDestination("1,2,3").x, 0);
    EXPECT_EQ(NewLines(), Sjis("<move>：移動先の指定が不正です。(destination:1,2,3)\n"));
}

TEST_F(MoveCommandTest, CharactersWalkToTheDestinationAndBelongToIt) {
    Character& hero = Hero();
    // Speed 500 gives 30 frames, as m_moveFramesLeft shows, and vertical 12 ends as y 12. The hero
    // belongs to 立ち絵中 at once while it walks.
    Play(R"(<move source="立ち絵左" destination="立ち絵中" speed="500" vertical="12">)");
    EXPECT_TRUE(LayerObjects("立ち絵左").empty());
    ASSERT_EQ(Only<Character>("立ち絵中"), &hero);
    EXPECT_EQ(hero.m_layer, LayerOf("立ち絵中"));
    EXPECT_EQ(hero.m_moveFramesLeft, 30);
    Frames(31);
    EXPECT_EQ(hero.m_x, 512);
    EXPECT_EQ(hero.m_y, 12);
    // A later set on the old layer leaves it alone.
    Play(R"(<set position="立ち絵左" object="mina">)");
    Frames(40);
    // The hero keeps full opacity, and the set logs nothing.
    EXPECT_EQ(hero.m_opacity, 255);
    EXPECT_EQ(NewLines(), "");
}

TEST_F(MoveCommandTest, SkippingMovesAtOnceAndTransparentOnesLeave) {
    const struct {
        int mode;
        const char* line;
        bool stays;  // on the destination layer, at its anchor
    } cases[] = {
        {Scenario::kSkipRead, R"(<move source="立ち絵左" destination="立ち絵中左">)", true},
        {Scenario::kNormal, R"(<move source="立ち絵左" destination="立ち絵中左" speed="0">)", true},
        {Scenario::kSkipAll,
         R"(<move source="立ち絵左" destination="立ち絵中左" transparent="on">)", false},
    };
    // Skip-read and speed 0 both put the hero at the 384 anchor at once; a transparent move in
    // skip-all removes it instead of arriving.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts from empty layers, with the hero placed in normal mode before the
        // case's own mode is set.
        Layers().Clear();
        SetMode(Scenario::kNormal);
        Hero();
        SetMode(c.mode);
        Play(c.line);
        EXPECT_TRUE(LayerObjects("立ち絵左").empty());
        if (c.stays) {
            const Character* hero = Only<Character>("立ち絵中左");
            ASSERT_NE(hero, nullptr);
            EXPECT_EQ(hero->m_x, 384);
        } else {
            EXPECT_TRUE(LayerObjects("立ち絵中左").empty());
        }
    }
}

// More frames than opacity still fade out to the end.
TEST_F(MoveCommandTest, ASlowTransparentMoveStillEndsFadedOut) {
    Character& hero = Hero();
    Play(R"(<move source="立ち絵左" destination="立ち絵中" speed="10000" transparent="on">)");
    // Speed 10000 gives 600 frames at the rate above, more than the 255 steps of opacity, yet the
    // step is 1 and the fade still ends within 300 frames.
    EXPECT_EQ(hero.m_fadeStep, 1);
    Frames(300);
    EXPECT_TRUE(LayerObjects("立ち絵中").empty());
}

TEST_F(MoveCommandTest, BackgroundsGlideToAPointOnTheirLayer) {
    Play(R"(<set position="背景下" object="room.png">)");
    auto* room = Only<Background>("背景下");
    ASSERT_NE(room, nullptr);
    // Speed 100 gives 6 frames at the same rate.
    Play(R"(<move source="背景下" destination="-200,10" speed="100">)");
    Frames(7);  // six frames of move after the one that starts it
    EXPECT_EQ(room->m_x, -200);
    EXPECT_EQ(room->m_y, 10);
    Play(R"(<move source="背景下" destination="0,0" speed="100" transparent="on">)");
    EXPECT_EQ(room->m_fadeState, Background::kFadeOutAndDelete);
    // The fade spreads 255 over the 6 frames: 255 / 6 = 42.5, kept as 42.
    EXPECT_EQ(room->m_fadeStep, 42);
    Frames(7);
    EXPECT_TRUE(LayerObjects("背景下").empty());

    Play(R"(<set position="背景下" object="room.png">)");
    // A destination written with spaces is refused: the background stays at x 0, and the first of
    // the three log lines below is written.
    Play(R"(<move source="背景下" destination="1 2 3" speed="0">)");
    EXPECT_EQ(Only<Background>("背景下")->m_x, 0);
    // 背景 is not a layer name, and the next line has no destination; each logs one line, in this
    // order.
    Play(R"(<move source="背景" destination="0,0">)");
    Play(R"(<move source="背景下">)");
    EXPECT_EQ(NewLines(), Sjis("<move>：移動先の指定が不正です。(destination:1 2 3)\n"
                               "<move>：不明なレイヤーです。(src:背景)\n"
                               "<move>：sourceとdestinationの指定が必要です。\n"));
}

}  // namespace
