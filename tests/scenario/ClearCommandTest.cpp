// The clear command on the play scene: fades by the fade time, immediate removal while
// skipping, accessories, animations, the window, the history and the whole stage.
#include <gtest/gtest.h>

#include <string>

#include "controls/Accessory.h"
#include "drawing/TextureBoard.h"
#include "drawing/Vertex.h"
#include "objects/Animation.h"
#include "objects/Background.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "scenario/ClearCommand.h"
#include "scenario/CommandRules.h"
#include "scenario/StageCommandFixture.h"

namespace {

using Objects::Background;
using Objects::Character;
using ScenarioTest::Sjis;

class ClearCommandTest : public ScenarioTest::StageCommandFixture {
protected:
    // A background, a character, an event picture and an accessory, all fully shown.
    void SetUp() override {
        StageCommandFixture::SetUp();
        // Each test starts from a stage built by the same commands a script would use, so the
        // clears act on real objects in their layers.
        Play(R"(<set position="背景下" object="room.png">)");
        Play(R"(<set position="立ち絵左" object="hero">)");
        Play(R"(<set position="イベント上" object="ev.png">)");
        Play(R"(<accessory object="lantern" position="立ち絵１">)");
        // Twenty frames let the four fade-ins finish, so the fades below start from full opacity.
        Frames(20);
        m_room = Only<Background>("背景下");
        m_hero = Only<Character>("立ち絵左");
        m_picture = Only<Objects::EventImage>("イベント上");
        m_lantern = Only<Controls::Accessory>("立ち絵１");
        // A null from any lookup stops the test here, before any pointer is dereferenced.
        ASSERT_TRUE(m_room && m_hero && m_picture && m_lantern);
        // Reading the log here drops the set-up's lines, so later NewLines checks see only what
        // each test logs.
        NewLines();
    }
    int PictureOpacity() const { return m_picture->m_quad->m_quad->m_opacity; }

    // Objects the stage holds, looked up once in SetUp.
    Background* m_room = nullptr;
    Character* m_hero = nullptr;
    Objects::EventImage* m_picture = nullptr;
    Controls::Accessory* m_lantern = nullptr;
};

// A fade step is 255 divided by the steps from the fade time: 600 gives 10 steps and 255 / 10 = 25
// for each kind. A zero, unreadable or too short time falls back to each kind's own step, and a
// very long one is held at 1.
TEST_F(ClearCommandTest, FadeTimesGiveTheStepsOfEachKind) {
    EXPECT_EQ(Scenario::ClearCommand::StepsFromFadeTime(600), 10);
    const struct {
        const char* fadeTime;
        int background, character, picture, accessory;
    } cases[] = {
        {"600", 25, 25, 25, 25}, {"0", 255, 10, 16, 16},
        {"x", 255, 10, 16, 16},  {"60", 255, 10, 16, 16},  // one step would be 255 at once
        {"20000", 1, 1, 1, 1},  // 333 steps: never below 1, so it still ends
    };
    // Every case resets opacity and states to fully shown so that its clear starts a fresh fade
    // rather than meeting one already running.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fadeTime);
        for (Objects::Object* object :
             {static_cast<Objects::Object*>(m_room), static_cast<Objects::Object*>(m_hero)})
            object->m_opacity = 255;
        Background& room = *m_room;
        room.m_fadeState = Background::kFadeNone;
        m_hero->m_state = Character::StateShown;
        m_picture->m_fadeState = Objects::EventImage::kFadeNone;
        m_lantern->m_fadeMode = Controls::Accessory::FadeNone;
        m_lantern->m_opacity = 255;
        const std::string fade = std::string(" fadetime=\"") + c.fadeTime + "\"";
        // One object clear covers the background, the character and the picture; the accessory
        // needs its own target.
        Play(R"(<clear target="object" argument="all")" + fade + ">");
        Play(R"(<clear target="accessory" argument="立ち絵１")" + fade + ">");
        EXPECT_EQ(room.m_fadeStep, c.background);
        EXPECT_EQ(m_hero->m_fadeStep, c.character);
        EXPECT_EQ(m_picture->m_fadeStep, c.picture);
        EXPECT_EQ(m_lantern->m_fadeStep, c.accessory);
        EXPECT_EQ(room.m_fadeState, Background::kFadeOutAndDelete);
        EXPECT_EQ(m_hero->m_state, Character::StateLeaving);
        EXPECT_EQ(m_picture->m_fadeState, Objects::EventImage::kFadeOut);
        EXPECT_EQ(m_lantern->m_fadeMode, Controls::Accessory::FadeOutAndDelete);
    }
    // The last case fades from 255 by steps of 1, so 256 frames outlast every fade.
    Frames(256);
    for (const char* layer : {"背景下", "立ち絵左", "イベント上", "立ち絵１"})
        EXPECT_TRUE(LayerObjects(layer).empty()) << layer;
    EXPECT_EQ(NewLines(), "");
}

TEST_F(ClearCommandTest, SkippingAndJumpingRemoveAtOnce) {
    // While skipping read text, a clear removes its object at once, whatever the fade time.
    SetMode(Scenario::kSkipRead);
    Play(R"(<clear target="object" argument="立ち絵左" fadetime="600">)");
    Play(R"(<clear target="object" argument="背景下" fadetime="600">)");
    EXPECT_TRUE(LayerObjects("立ち絵左").empty());
    EXPECT_TRUE(LayerObjects("背景下").empty());
    SetMode(Scenario::kJump);
    // In jump mode a clear acts only inside a select-item block.
    Conductor().m_inSelectItem = 1;
    Play(R"(<clear target="object" argument="イベント上" fadetime="600">)");
    Play(R"(<clear target="accessory" argument="立ち絵１" fadetime="600">)");
    // Jumping drops the opacity to 0 at once; the objects leave their layers in the frames that
    // follow.
    EXPECT_EQ(PictureOpacity(), 0);
    EXPECT_EQ(m_lantern->m_opacity, 0);
    Frames(2);
    EXPECT_TRUE(LayerObjects("イベント上").empty());
    EXPECT_TRUE(LayerObjects("立ち絵１").empty());
}

TEST_F(ClearCommandTest, AnimationsStopAndAllClearsEverythingButTheFrontLayer) {
    m_hero->m_frontAnimations[1]->Restart();
    m_lantern->m_parts[0]->Restart();
    Play(R"(<clear target="animation" argument="all">)");
    EXPECT_EQ(m_hero->m_frontAnimations[1]->m_playMode, Objects::Animation::kStopped);
    EXPECT_EQ(m_lantern->m_parts[0]->m_playMode, Objects::Animation::kStopped);
    // Stopping an accessory part also hides it.
    EXPECT_EQ(m_lantern->m_parts[0]->m_visible, 0);

    // An object on layer 24 shows that clearing all leaves that layer alone.
    Layers().AddObject(new Objects::Object(), 24);
    Dialogue().ShowNow();
    Play(R"(<clear target="all">)");
    for (int layer = 0; layer < 24; ++layer) EXPECT_TRUE(Layers().GetLayer(layer)->empty());
    EXPECT_EQ(Layers().GetLayer(24)->size(), 1u);
    // Clearing all also hides the window.
    EXPECT_EQ(Dialogue().m_state, Objects::TextBox::kHidden);
}

TEST_F(ClearCommandTest, TheWindowHidesLockedAndTheHistoryEmpties) {
    Dialogue().ShowNow();
    m_history.AddEntry("a", "", "", "start", 1);
    // The textbox clear hides the window, yet leaves it visible with input held.
    Play(R"(<clear target="textbox">)");
    EXPECT_EQ(Dialogue().m_state, Objects::TextBox::kHidden);
    EXPECT_EQ(Dialogue().m_inputHeld, 1);
    EXPECT_EQ(Dialogue().m_visible, 1);
    Play(R"(<clear target="history">)");
    EXPECT_EQ(m_history.GetCount(), 0);
}

TEST_F(ClearCommandTest, BadTargetsAndLayersChangeNothing) {
    // An unknown position, an unknown target and a missing target each log one line and clear
    // nothing.
    Play(R"(<clear target="object" argument="どこ">)");
    Play(R"(<clear target="objects" argument="all">)");
    Play(R"(<clear argument="all">)");
    EXPECT_EQ(NewLines(), Sjis("<clear>：無効なpositionです。(どこ)\n"
                               "<clear>：無効なtargetが指定されました。(objects)\n"
                               "<clear>：targetの指定が必要です。\n"));
    // Scenery: inside a select-item block only while jumping.
    Conductor().m_inSelectItem = 1;
    Play(R"(<clear target="all">)");
    // The flag keeps clear all from acting here: the background stays and the hero is still shown.
    EXPECT_EQ(LayerObjects("背景下").size(), 1u);
    EXPECT_EQ(m_hero->m_state, Character::StateShown);
}

}  // namespace
