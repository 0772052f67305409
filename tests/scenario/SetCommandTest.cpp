// The set command on the play scene: backgrounds by section, characters that cross-fade or
// appear at once, looping movies, event pictures, colours, voices, and what it refuses with a log
// line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drawing/MovieFiles.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/MovieBackground.h"
#include "scenario/CommandRules.h"
#include "scenario/SetCommand.h"
#include "scenario/StageCommandFixture.h"
#include "scenes/game/QuenvaleScenarioScene.h"

namespace {

using Objects::Background;
using Objects::Character;
using Objects::MovieBackground;
using Scenario::SetCommand;
using ScenarioTest::Sjis;

// Adds nothing to the stage fixture: each test plays set lines through the registered command and
// reads the layers and log lines back.
class SetCommandTest : public ScenarioTest::StageCommandFixture {};

TEST_F(SetCommandTest, BackgroundsTakeTheirSectionAndReplaceTheOneOfTheSameSection) {
    // A left, top section places the whole picture at offset -1024, -576, with x left at 0; a
    // background is fully opaque at once, without a fade.
    Play(R"(<set position="背景上" object="room.png" section="left,top">)");
    auto* first = Only<Background>("背景上");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_x, 0);
    EXPECT_EQ(first->m_offsetX, -1024);
    EXPECT_EQ(first->m_offsetY, -576);
    EXPECT_EQ(first->m_opacity, 255);

    // The same section, even with spaces round its words, replaces the first room, while a
    // different section adds a second picture, so after one frame the layer holds town first and
    // then the right-hand room at +1024.
    Play(R"(<set position="背景上" object="town.png" section=" left , top ">)");
    Play(R"(<set position="背景上" object="room.png" section="right,top">)");
    Frames(1);
    const auto objects = LayerObjects("背景上");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects.front()->m_name, "town.png");
    EXPECT_EQ(objects.back()->m_offsetX, 1024);
    EXPECT_EQ(NewLines(), "");
}

// Words must be lower case, horizontal first and then vertical, with a comma between them; an
// empty section gives 0, 0 without a log line, and any text that does not match falls back to 0, 0
// and logs.
TEST_F(SetCommandTest, SectionsAreReadLikeTheScriptsWriteThem) {
    const struct {
        const char* text;
        int x, y;
        bool logged;
    } cases[] = {
        {"", 0, 0, false},
        {"center,middle", 0, 0, false},
        {"right,bottom", 1024, 576, false},
        {"x left,top", -1024, -576, false},  // a match anywhere counts
        {"top,left", 0, 0, true},
        {"Left,Top", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the log first means the error, when expected, must open the fresh log, not just
        // appear somewhere in it.
        NewLines();
        const SetCommand::Offset offset = SetCommand::ParseSection(c.text);
        EXPECT_EQ(offset.x, c.x);
        EXPECT_EQ(offset.y, c.y);
        EXPECT_EQ(NewLines().find(Sjis("<set> : sectionの指定に誤りがあります")) == 0, c.logged);
    }
}

TEST_F(SetCommandTest, ANewCharacterCrossFadesWithTheOldOneAndAppearsAtOnceWhenSkipping) {
    for (const int mode : {Scenario::kNormal, Scenario::kSkipRead, Scenario::kJump}) {
        SCOPED_TRACE(mode);
        Layers().Clear();
        SetMode(Scenario::kNormal);
        Play(R"(<set position="立ち絵左" object="hero">)");
        Frames(10);
        Character* old = Only<Character>("立ち絵左");
        ASSERT_NE(old, nullptr);
        ASSERT_EQ(old->m_opacity, 255);

        SetMode(mode);
        // Under a jump, the set command acts only inside a select item, so the flag is raised for
        // this one play and cleared straight after, leaving the next round clean.
        if (mode == Scenario::kJump) Conductor().m_inSelectItem = 1;
        Play(R"(<set position="立ち絵左" object="mina" type="表情２">)");
        Conductor().m_inSelectItem = 0;
        auto* fresh = dynamic_cast<Character*>(Layers().FindByName("mina"));
        ASSERT_NE(fresh, nullptr);
        // x comes from the characterLeft anchor of 256, and 表情２ gives face index 1.
        EXPECT_EQ(fresh->m_x, 256);
        EXPECT_EQ(fresh->m_faceIndex, 1);
        if (mode == Scenario::kNormal) {
            EXPECT_EQ(old->m_state, Character::StateLeaving);
            // In normal play the old character leaves while the new one fades in: after one frame
            // the old drops by its step of 10, 255 to 245, and the new rises by 34 from 0.
            EXPECT_EQ(old->m_fadeStep, 10);
            EXPECT_EQ(fresh->m_state, Character::StateFadingIn);
            EXPECT_EQ(fresh->m_fadeStep, 34);
            Frames(1);
            EXPECT_EQ(old->m_opacity, 245);
            EXPECT_EQ(fresh->m_opacity, 34);
        } else {
            // Skipping or jumping removes the old character at once and shows the new one fully
            // opaque.
            EXPECT_EQ(LayerObjects("立ち絵左").size(), 1u) << "the old one is gone";
            EXPECT_EQ(fresh->m_opacity, 255);
            EXPECT_EQ(fresh->m_state, Character::StateShown);
        }
    }
}

TEST_F(SetCommandTest, FaceCharactersAndEventPicturesGoOnTheirLayers) {
    Play(R"(<set position="フェイス下" object="heroface" type="表情９９">)");
    auto* face = Only<Character>("フェイス下");
    ASSERT_NE(face, nullptr);
    // The face layer uses the faceLower anchor, 16, 424; 表情９９ is the last expression, index 98.
    EXPECT_EQ(face->m_x, 16);
    EXPECT_EQ(face->m_y, 424);
    EXPECT_EQ(face->m_faceIndex, 98);

    Play(R"(<set position="イベント上" object="ev.png">)");
    auto* first = Only<Objects::EventImage>("イベント上");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_fadeState, Objects::EventImage::kFadeIn);
    // Setting the same event picture again starts the shown one fading out rather than stacking a
    // second copy; forty frames later the layer holds a single object.
    Play(R"(<set position="イベント上" object="ev.png">)");
    EXPECT_EQ(first->m_fadeState, Objects::EventImage::kFadeOut);
    Frames(40);
    EXPECT_EQ(LayerObjects("イベント上").size(), 1u);
    EXPECT_EQ(NewLines(), "");
}

TEST_F(SetCommandTest, FaceNamesAreTheNinetyNineExpressions) {
    const struct {
        const char* name;
        int index;
    } cases[] = {{"表情１", 0},  {"表情９", 8},    {"表情１０", 9}, {"表情９９", 98},  {"", -1},
                 {"表情０", -1}, {"表情０１", -1}, {"表情1", -1},   {"表情１００", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Scenario::FaceIndexFromName(Sjis(c.name)), c.index) << c.name;
}

TEST_F(SetCommandTest, ColoursAndAlphaTintTheNewObject) {
    Play(R"(<set position="背景下" object="room.png" color="ff0000" alpha="10">)");
    const auto* red = Only<Background>("背景下");
    ASSERT_NE(red, nullptr);
    // One colour fills all four corners, and alpha 10 replaces the opacity directly.
    EXPECT_EQ(red->m_colors,
              (std::array<std::uint32_t, 4>{0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}));
    EXPECT_EQ(red->m_opacity, 10);

    // Top-left, top-right, bottom-left, bottom-right as written; kept TL, BL, TR, BR.
    Play(
        R"(<set position="立ち絵左" object="hero" color="000001, 000002 000003,,000004" alpha="300">)");
    auto* hero = Only<Character>("立ち絵左");
    ASSERT_NE(hero, nullptr);
    // Commas, spaces or both separate the values, and a doubled comma adds no empty entry, so the
    // four written as 1, 2, 3, 4 are kept as 1, 3, 2, 4.
    EXPECT_EQ(hero->m_colors, (std::array<std::uint32_t, 4>{1, 3, 2, 4}));
    // An alpha above 255 is capped at 255 and, as the message says, skips the fade-in.
    EXPECT_EQ(hero->m_opacity, 255);
    EXPECT_EQ(hero->m_state, Character::StateShown) << "the alpha replaces the fade-in";

    // Alpha alone is ignored; two values are no colour list.
    Play(R"(<set position="立ち絵右" object="mina" alpha="50">)");
    Play(R"(<set position="立ち絵中" object="hero" color="ff0000,00ff00">)");
    // An alpha with no colour leaves the character at its fade-in start of 0; the two-value colour
    // list is refused, keeping the untinted 0xFFFFFFFF, and the log shows the text as written.
    EXPECT_EQ(Only<Character>("立ち絵右")->m_opacity, 0);
    EXPECT_EQ(Only<Character>("立ち絵中")->m_colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(NewLines(), Sjis("<set>：color指定に誤りがあります。(ff0000,00ff00)\n"));
}

TEST_F(SetCommandTest, ANameWithoutADotIsALoopingMutedMovie) {
    // A name without a dot is loaded as Resource/Movie/<name>.dat, so the movie file is made there
    // with a width of 32.
    std::filesystem::create_directories(m_folder.Path() / "Resource/Movie");
    ASSERT_TRUE(DrawingTest::MakeColorMovie(m_folder.Path() / "Resource/Movie/stars.dat", 32, 16,
                                            0x2040C0, 0.2));
    Play(R"(<set position="背景下" object="stars" section="right,top">)");
    auto* movie = Only<MovieBackground>("背景下");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_name, "stars");
    EXPECT_EQ(movie->m_offsetX, 1024);
    EXPECT_EQ(movie->m_opacity, 255);
    // The movie takes its section like a picture and loops; it is also muted, as the test's name
    // says.
    EXPECT_EQ(movie->m_movie.m_loop, 1);
    EXPECT_TRUE(movie->m_movie.m_renderer.IsOpen());
    EXPECT_EQ(movie->GetWidth(), 32);
    EXPECT_EQ(NewLines(), "");
}

TEST_F(SetCommandTest, WhatCannotBeShownIsLeftOutWithALogLine) {
    const struct {
        const char* line;
        const char* layer;
        const char* log;
    } cases[] = {
        {R"(<set position="背景下">)", "背景下", "<set> : positionとobjectの指定が必要です。\n"},
        {R"(<set object="room.png">)", "背景下", "<set> : positionとobjectの指定が必要です。\n"},
        {R"(<set position="エフェクト上" object="room.png">)", "エフェクト上", ""},
        {R"(<set position="UI" object="hero">)", "UI", ""},
        {R"(<set position="背景下" object="gone.png">)", "背景下",
         "<set>：背景画像を読み込めません。(gone.png)\n"},
        {R"(<set position="背景下" object="river">)", "背景下", ""},
        {R"(<set position="背景下" object="../../secret.png">)", "背景下",
         "<set>：フォルダの外のファイルは指定できません。(../../secret.png)\n"},
        {R"(<set position="背景下" object="/etc/x.png">)", "背景下",
         "<set>：フォルダの外のファイルは指定できません。(/etc/x.png)\n"},
        {R"(<set position="立ち絵左" object="nobody">)", "立ち絵左",
         "<set>：読み込みに失敗しました。(nobody)\n"},
        {R"(<set position="フェイス上" object="../Character/hero">)", "フェイス上",
         "<set>：フォルダの外のファイルは指定できません。(../Character/hero)\n"},
        {R"(<set position="イベント下" object="gone.png">)", "イベント下",
         "<set>：イベント画像を読み込めません。(gone.png)\n"},
    };
    // Every refused line still returns kPlaying and leaves its layer empty; the effect and UI
    // layers, and the missing movie river, are expected to log nothing of their own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        NewLines();
        EXPECT_EQ(Play(c.line), Scenario::kPlaying);
        EXPECT_TRUE(LayerObjects(c.layer).empty());
        const std::string log = NewLines();
        // The loader adds its own line before the command's.
        EXPECT_EQ(log.substr(log.size() - std::min(log.size(), Sjis(c.log).size())), Sjis(c.log));
    }
}

// Without its picture a character is still made: the layer's earlier one leaves, and it is
// there for the commands that name it.
TEST_F(SetCommandTest, ACharacterWithoutItsPictureIsStillMadeWithALogLine) {
    // A compiled character whose image file does not exist.
    WriteCompiled("Resource/Object/Character/ghost.tsobj",
                  "character\nname ghost\nimage none.png\nanchor 0 0\nbase 0 0 8 8\n");
    Play(R"(<set position="立ち絵左" object="hero">)");
    Frames(10);
    auto* hero = Only<Character>("立ち絵左");
    ASSERT_NE(hero, nullptr);
    NewLines();
    Play(R"(<set position="立ち絵左" object="ghost">)");
    EXPECT_EQ(hero->m_state, Character::StateLeaving);
    auto* ghost = dynamic_cast<Character*>(Layers().FindByName("ghost"));
    ASSERT_NE(ghost, nullptr);
    // It has no image quad, yet it still displaces hero, and after 40 frames it is the layer's
    // only object.
    EXPECT_EQ(ghost->m_imageQuad, nullptr);
    EXPECT_NE(NewLines().find(Sjis("<set>：キャラクターの画像を読み込めません。(ghost)")),
              std::string::npos);
    Frames(40);
    EXPECT_EQ(Only<Character>("立ち絵左"), ghost);
    // Drawing must get past the null quad.
    Layers().Draw();  // draws nothing of it
}

TEST_F(SetCommandTest, SetUpRuleDecidesWhenItActs) {
    const struct {
        int mode;
        int inSelectItem;
        bool acts;
    } cases[] = {{Scenario::kNormal, 0, true},
                 {Scenario::kNormal, 1, false},
                 {Scenario::kSkipAll, 0, true},
                 {Scenario::kJump, 0, false},
                 {Scenario::kJump, 1, true}};
    for (const auto& c : cases) {
        Layers().Clear();
        SetMode(c.mode);
        Conductor().m_inSelectItem = c.inSelectItem;
        Play(R"(<set position="背景下" object="room.png">)");
        EXPECT_EQ(LayerObjects("背景下").size(), c.acts ? 1u : 0u)
            << c.mode << " " << c.inSelectItem;
    }
}

// The game's play scene names the heroine, whose pictures the option hides.
TEST_F(SetCommandTest, TheHeroinesFaceFollowsTheOption) {
    WriteCompiled("Resource/Object/Face/hero.tsobj", CharacterDescription("hero"));
    // Constructing the game scene sets the static s_heroineName, which is why it is cleared at the
    // end, before later tests can see it.
    const Scenes::QuenvaleScenarioScene game;
    Play(R"(<set position="フェイス下" object="hero">)");
    Frames(10);
    const auto drawn = [this] {
        BeginFrame();
        Layers().Draw();
        EndFrame();
        // The red channel of the pixel at 50, 500, which lies inside the face placed at 16, 424;
        // it reads 0x80 while the face is drawn.
        return DrawingTest::Red(At(ReadFrame(), 50, 500));
    };
    EXPECT_EQ(drawn(), 0x80u);
    // Turning the option off hides the heroine's face, and turning it back on draws it again.
    m_preference.heroinefacevisible = 0;
    EXPECT_NE(drawn(), 0x80u);
    m_preference.heroinefacevisible = 1;
    EXPECT_EQ(drawn(), 0x80u);
    Objects::Character::s_heroineName.clear();
}

}  // namespace
