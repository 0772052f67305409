/*
 * Checks the shake and floating effects frame by frame through the effects fixture. Objects are
 * placed on layers, an effect is started by its script name, position and argument, and each
 * Frame() advances it while Holds() tells whether it is still in play. The tests compare the
 * targets' offsets each frame with expected tables and check that every target lands back exactly
 * where it rests. They also check that an effect whose target is deleted or replaced midway moves
 * nothing else. Layers are cleared between cases, so each case starts with only its own objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "effects/AllShakeEffect.h"
#include "effects/EffectsFixture.h"
#include "io/ObjectDataStore.h"
#include "objects/Background.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "scenario/SetCommand.h"
#include "sqlite/Connection.h"
#include "sqlite/DataBaseTestSupport.h"

namespace {

using Objects::Background;
using Objects::Character;

class ShakeEffectsTest : public EffectsTest::EffectsFixture {};

TEST_F(ShakeEffectsTest, EachShakeFollowsItsOffsetsAndReturnsExactly) {
    // Each case gives the target's position and argument as a script would, whether the offsets
    // are read from y (otherwise x), and the offset each frame puts on the target relative to its
    // resting point.
    struct Case {
        const char* name;
        const char* position;
        const char* argument;
        bool vertical;
        std::vector<int> offsets;
    };
    // The horizontal slow table and the vertical other table are the same 15 steps with opposite
    // signs. Fast runs 11 steps. The same single-character shake is reached both by slot (立ち絵左)
    // and by the character's name (mina).
    const std::vector<Case> cases{
        {"キャラ振動", "立ち絵左", "", false, {-10, 9, -9, 9, -8, 8, -8, 7, -7, 7,
                                               -6,  6, -6, 5, -5, 5, -4, 4, -4, 3,
                                               -3,  3, -2, 2, -2, 1, -1, 1, 0,  0}},
        {"キャラ一回振動", "立ち絵左", "", false, {-10, 9, -9}},
        {"キャラ1回振動縦", "立ち絵左", "", true, {-10, 9, -9}},
        {"キャラ振動", "mina", "", false, {-10, 9, -9, 9, -8, 8, -8, 7, -7, 7, -6, 6, -6, 5, -5, 5,
                                           -4,  4, -4, 3, -3, 3, -2, 2, -2, 1, -1, 1, 0,  0}},
        {"個別横揺れ",
         "立ち絵左",
         "slow",
         false,
         {-15, -20, -20, -15, 0, 15, 20, 20, 15, 0, -15, -20, -20, -15, 0}},
        {"個別横揺れ", "立ち絵左", "fast", false, {-8, -10, -8, 0, 8, 10, 8, 0, -8, -10, -8}},
        {"個別縦揺れ", "立ち絵左", "fast", true, {2, 8, 6, 0, -2, -8, -6, 0, 2, 8, 6}},
        {"個別縦揺れ",
         "立ち絵左",
         "other",
         true,
         {15, 20, 20, 15, 0, -15, -20, -20, -15, 0, 15, 20, 20, 15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.position + " " + c.argument);
        // x starts at the fraction 100.7. The end checks show that the shake returns it to the
        // whole 100 and not to the fractional start. The recorded offsets truncate toward zero.
        Character& mina = Place<Character>(5, 100.7f, 50.0f, "mina");
        Effects::Effect* shake = Start(c.name, c.position, c.argument);
        ASSERT_NE(shake, nullptr);
        std::vector<int> seen;
        // The limit of 40 frames stops an effect that never ends. Otherwise the loop stops in the
        // frame in which the effect leaves.
        for (int frame = 0; frame < 40 && Holds(shake); ++frame) {
            Frame();
            seen.push_back(static_cast<int>(c.vertical ? mina.m_y - 50 : mina.m_x - 100));
        }
        EXPECT_FALSE(Holds(shake));
        // The frame of the last offset puts the target back before anything sees it.
        seen.pop_back();
        std::vector<int> expected(c.offsets.begin(), c.offsets.end() - 1);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(mina.m_x, 100.0f);
        EXPECT_EQ(mina.m_y, 50.0f);
        // Empties the layers, so the next case places a fresh target on an empty layer 5.
        Layers().Clear();
    }
}

TEST_F(ShakeEffectsTest, WholeScreenShakesMoveOneObjectPerOccupiedLowerLayer) {
    Background& background = Place<Background>(0, 0, 0);
    Character& left = Place<Character>(5, 100, 0);
    Character& right = Place<Character>(6, 600, 0);
    Objects::BoardObject& effectBoard = Place<Objects::BoardObject>(2, 30, 30);  // not shaken
    // 横揺れ takes no position. It moves one object on each occupied lower layer by the fast table,
    // which is -8 on the first frame: the background goes from 0 to -8, left from 100 to 92, and
    // right from 600 to 592.
    Effects::Effect* shake = Start("横揺れ", "", "fast");
    ASSERT_NE(shake, nullptr);
    Frame();
    EXPECT_EQ(background.m_x, -8);
    EXPECT_EQ(left.m_x, 92);
    EXPECT_EQ(right.m_x, 592);
    EXPECT_EQ(effectBoard.m_x, 30);
    for (int frame = 0; frame < 20 && Holds(shake); ++frame) Frame();
    EXPECT_FALSE(Holds(shake));
    EXPECT_EQ(background.m_x, 0);
    EXPECT_EQ(left.m_x, 100);

    // Nothing in the lower stack: finished in the frame it was created.
    Layers().Clear();
    // The only object is a board on layer 2, which the whole-screen shake leaves alone, so 画面振動
    // has nothing to move.
    Place<Objects::BoardObject>(2, 0, 0);
    Start("画面振動");
    // Layer 0 holds just the effect until RemoveFinished takes it out, so the effect was already
    // finished when it was created.
    EXPECT_EQ(Layers().GetLayer(0)->size(), 1u);
    m_effects.RemoveFinished();
    EXPECT_TRUE(Layers().GetLayer(0)->empty());
}

TEST_F(ShakeEffectsTest, ABackgroundEndsAtTheOriginAndAnEmptyLayerFloatsWhatComesLater) {
    // The background starts at x 40 on layer 1. After the 11 steps of the fast shake it rests at
    // 0, not at 40.
    Background& background = Place<Background>(1, 40, 0);
    Start("個別横揺れ", "背景上", "fast");
    for (int frame = 0; frame < 20; ++frame) Frame();
    EXPECT_EQ(background.m_x, 0);

    // Floating starts on an empty slot and stays in play. The character placed on layer 9 one
    // frame later is the object it then moves.
    Effects::Effect* floating = Start("浮遊", "立ち絵中");
    Frame();
    Character& yui = Place<Character>(9, 0, 0);
    std::vector<std::pair<float, float>> path;
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
        path.emplace_back(yui.m_x, yui.m_y);
    }
    EXPECT_TRUE(Holds(floating));
    // Floating puts the target at its layer's set position, not at the placed (0, 0). It then sets
    // y to the truncation of base.y + 7·sin(n/17), with n counted from the first frame that holds
    // the target. At n = 29, sin(1.706) × 7 ≈ 6.94.
    const Setting::SettingPoint base = Objects::ObjectManager::GetLayerPosition(9);
    EXPECT_EQ(path[0], std::make_pair(static_cast<float>(base.x), static_cast<float>(base.y)));
    EXPECT_EQ(path[29].second, std::trunc(std::sin(29.0f / 17.0f) * 7.0f + base.y));
    // RemoveAll returns the floated target to the base position.
    m_effects.RemoveAll();
    EXPECT_EQ(yui.m_x, base.x);
    EXPECT_EQ(yui.m_y, base.y);
}

// The target goes while the effect runs (as a clear command deletes it): the effect must
// not touch it again; the sanitizers see any access.
TEST_F(ShakeEffectsTest, ATargetDeletedMidwayIsNeverTouchedAgain) {
    // 背景フェード joins this list with the argument out. The background on layer 5 gives a target to
    // the effects that take backgrounds.
    for (const char* name :
         {"キャラ振動", "キャラ一回振動", "キャラ1回振動縦", "個別横揺れ", "個別縦揺れ", "横揺れ",
          "縦揺れ", "画面振動", "浮遊", "背景フェード"}) {
        SCOPED_TRACE(name);
        std::vector<Objects::Object*> targets{&Place<Character>(5, 100, 0, "mina"),
                                              &Place<Background>(5, 0, 0)};
        Effects::Effect* effect = Start(name, "立ち絵左", "out");
        ASSERT_NE(effect, nullptr);
        Frame();
        for (Objects::Object* target : targets) {
            // The targets are removed from their layer and finalized before delete, as a clear
            // command does.
            Layers().RemoveObject(target, 5);
            target->Finalize();
            delete target;
        }
        for (int frame = 0; frame < 5; ++frame) Frame();
        m_effects.RemoveAll();
        // Every layer must end empty, so no effect stays behind after RemoveAll.
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer)
            EXPECT_TRUE(Layers().GetLayer(layer)->empty()) << layer;
    }
}

// A new object made where a deleted target stood is another object: it is not moved, and the
// effect ends as for any target that went (floating holds still).
TEST_F(ShakeEffectsTest, ANewObjectAtADeletedTargetsAddressIsNotTakenForIt) {
    for (const char* name : {"キャラ振動", "キャラ一回振動", "キャラ1回振動縦", "個別横揺れ",
                             "個別縦揺れ", "横揺れ", "縦揺れ", "画面振動", "浮遊"}) {
        SCOPED_TRACE(name);
        Character& mina = Place<Character>(5, 100, 0, "mina");
        Background& room = Place<Background>(5, 0, 0);  // what floating takes
        Effects::Effect* effect = Start(name, "立ち絵左");
        ASSERT_NE(effect, nullptr);
        Frame();
        // The new objects stand at other positions, so any move by the effect would show in the
        // checks after RemoveAll.
        const Character& other = Remake(mina, 5, 300, 40);
        const Background& wall = Remake(room, 5, 20, 30);
        for (int frame = 0; frame < 5; ++frame) Frame();
        // Only floating stays in play once its target is gone. Every shake ends.
        EXPECT_EQ(Holds(effect), std::string(name) == "浮遊");
        m_effects.RemoveAll();
        EXPECT_EQ(std::make_pair(other.m_x, other.m_y), std::make_pair(300.0f, 40.0f));
        EXPECT_EQ(std::make_pair(wall.m_x, wall.m_y), std::make_pair(20.0f, 30.0f));
        Layers().Clear();
    }
}

// Event pictures stand where the script put them; backgrounds rest at the origin.
TEST_F(ShakeEffectsTest, AnEventPictureGoesBackWhereItStood) {
    struct Case {
        const char* name;
        float backgroundX;  // the whole-screen shakes move the background too
    };
    for (const Case& c :
         {Case{"キャラ振動", 40}, Case{"個別横揺れ", 40}, Case{"横揺れ", 0}, Case{"画面振動", 0}}) {
        SCOPED_TRACE(c.name);
        // The event picture is on layer 15 and the background on layer 0. The background keeps x
        // 40 only under the shakes aimed at one target. The whole-screen shakes move it and leave
        // it at 0.
        const Objects::EventImage& picture = Place<Objects::EventImage>(15, 40, 30);
        const Background& room = Place<Background>(0, 40, 0);
        Effects::Effect* shake = Start(c.name, "イベント上", "fast");
        // The limit of 40 frames again stops a shake that never ends.
        for (int frame = 0; frame < 40 && Holds(shake); ++frame) Frame();
        EXPECT_FALSE(Holds(shake));
        EXPECT_EQ(std::make_pair(picture.m_x, picture.m_y), std::make_pair(40.0f, 30.0f));
        EXPECT_EQ(room.m_x, c.backgroundX);
        Layers().Clear();
    }
}

}  // namespace
