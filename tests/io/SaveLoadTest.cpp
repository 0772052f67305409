// Saves of a scene built by the script builders, loaded back into another play scene through
// the same builders, under a headless device.
#include <gtest/gtest.h>

#include <string>

#include "controls/Accessory.h"
#include "io/SaveFixture.h"
#include "objects/ObjectsFixture.h"
#include "objects/StageFiles.h"
#include "scenario/AccessoryCommand.h"
#include "scenario/SetCommand.h"

namespace {

using Objects::Animation;
using Scenario::AccessoryCommand;
using Scenario::SetCommand;

// Each test builds or edits a play, saves it to slot 3 and loads it back. SetUp runs the base
// fixture's setup before writing the stage files, so the files are in place before any test body
// calls the builders.
class SaveLoadTest : public ObjectsTest::WithStageFiles<ObjectsTest::ObjectsFixture> {
protected:
    void SetUp() override {
        WithStageFiles::SetUp();
        WriteStageFiles();
    }

    // The scene a script would leave: every saved kind, some of it moving or animating.
    void BuildPlay(Scenes::ScenarioScene& scene) {
        // The save names this script and the script file is written, because a save whose script
        // file is gone is refused at load.
        m_world.m_play.scriptName = "stage";
        SaveTest::SaveWorld::WriteScript("stage");
        Objects::ObjectManager* layers = &scene.m_objectManager;
        // Arguments as the load checks them back: name room.png, layer 0, offset x -1024 and
        // opacity 200.
        Objects::Object* far = SetCommand::CreateBackground("room.png", 0, -1024, 0, layers, 200);
        ASSERT_NE(far, nullptr);
        far->m_x = 10;
        far->m_y = 20;
        far->m_colors = {0xFFFFFFFF, 0x80102030, 0xFF00FF00, 0x00000001};
        // A second background on layer 1 at full opacity; it is the one that gets moved at the end
        // of the build.
        ASSERT_NE(SetCommand::CreateBackground("room.png", 1, 0, 0, layers, 255), nullptr);

        Objects::Character* hero = SetCommand::CreateCharacter(layers, "hero", 5, &scene, 1);
        ASSERT_NE(hero, nullptr);
        hero->SetFace(1);
        // Checked after load as cheek index 0 with that cheek shown as 1.
        hero->SetCheekByIndex(0, 1);
        ASSERT_NE(SetCommand::CreateFaceCharacter(layers, "heroface", 17, &scene), nullptr);
        // These arguments come back as m_start (100, 50), move steps 1.5 and -0.5, and jump target
        // "ch2" / "after".
        Controls::Accessory* lantern = AccessoryCommand::CreateAccessory(
            layers, &scene, "lantern", 19, true, 100, true, 50, 1.5f, -0.5f, "ch2", "after");
        ASSERT_NE(lantern, nullptr);
        SetCommand::CreateEventImage("ev.png", 14, &scene, layers);
        // After load the effect is the only object on layer 20, owned by the scene it was loaded
        // into.
        m_world.AddEffect("probe", "UI");

        // Fades in and animations under way, as after a few frames of play.
        hero->m_frontAnimations[1]->Restart();
        // Back animation 0 is set to play once, and after load it still plays once.
        hero->m_backAnimations[0]->m_playMode = Animation::kOnce;
        hero->m_backAnimations[0]->m_visible = 1;
        // Only part 1 runs, so after load part 1 loops and part 0 stays stopped.
        lantern->GetPart(1)->Restart();
        // Twenty updates put fades and animations part way along, so the save does not hold the
        // state the builders left.
        for (int frame = 0; frame < 20; ++frame) scene.m_objectManager.Update();
        // Assigned after the frames, so the saved values are exactly the ones the load test
        // compares.
        hero->m_opacity = 180;
        hero->m_colors = {0xFFFFFFFF, 0xFFFFFFFF, 0xFF0000FF, 0xFF0000FF};
        hero->m_frontAnimations[0]->m_colors[2] = 0x12345678;
        // Starts a move of the layer-1 background towards (300, 40); the load places it at that
        // end point.
        static_cast<Objects::Background&>(*scene.m_objectManager.GetLayer(1)->front())
            .MoveTo(300, 40, 0, 10);
    }

    // Flags a layer that does not hold exactly one object as a non-fatal failure. It returns
    // nullptr when the layer is empty or its first object is not a T, so callers assert before
    // dereferencing.
    template <typename T>
    T* Only(Scenes::ScenarioScene& scene, int layer) {
        const auto* list = scene.m_objectManager.GetLayer(layer);
        EXPECT_EQ(list->size(), 1u) << "layer " << layer;
        return list->empty() ? nullptr : dynamic_cast<T*>(list->front().get());
    }

    // Declared after the base class, so m_folder already exists when the share path is formed from
    // it.
    SaveTest::SaveWorld m_world{m_folder.Path() / "share"};
};

TEST_F(SaveLoadTest, APlayComesBackThroughTheScriptBuilders) {
    BuildPlay(m_world.Scene());
    ASSERT_TRUE(m_world.m_saves.Save(3, m_world.Scene()));

    Scenes::ScenarioScene loaded;
    // A stray object is placed on layer 3 first. Because it is gone after the load, the load
    // replaces the scene's objects rather than adding to them.
    loaded.m_objectManager.AddObject(new Objects::Object(), 3);
    ASSERT_TRUE(m_world.m_saves.Load(3, m_world.Save(), loaded));
    EXPECT_TRUE(loaded.m_objectManager.GetLayer(3)->empty());

    const auto* far = Only<Objects::Background>(loaded, 0);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->m_name, "room.png");
    EXPECT_EQ(far->m_opacity, 200);
    EXPECT_EQ(far->m_x, 10);
    EXPECT_EQ(far->m_y, 20);
    EXPECT_EQ(far->m_offsetX, -1024);
    EXPECT_EQ(far->m_colors,
              (std::array<std::uint32_t, 4>{0xFFFFFFFF, 0x80102030, 0xFF00FF00, 0x00000001}));
    const auto* near = Only<Objects::Background>(loaded, 1);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(near->m_x, 300);  // where it was going
    EXPECT_EQ(near->m_y, 40);

    auto* hero = Only<Objects::Character>(loaded, 5);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_name, "hero");
    EXPECT_EQ(hero->m_opacity, 180);
    EXPECT_EQ(hero->m_state, Objects::Character::StateShown);
    EXPECT_EQ(hero->m_faceIndex, 1);
    EXPECT_EQ(hero->m_cheekIndex, 0);
    EXPECT_EQ(hero->m_cheeks.m_shown, 1);
    EXPECT_EQ(hero->m_colors[2], 0xFF0000FFu);
    // A running animation starts over; one that was playing once plays once more.
    const Animation& star = *hero->m_frontAnimations[1];
    EXPECT_EQ(star.m_playMode, Animation::kLooping);
    EXPECT_EQ(star.m_currentFrame, 0);
    EXPECT_EQ(star.m_visible, 1);
    EXPECT_EQ(hero->m_backAnimations[0]->m_playMode, Animation::kOnce);
    // Front animation 0 was never started, so it comes back stopped, but its changed colour is
    // still saved.
    EXPECT_EQ(hero->m_frontAnimations[0]->m_playMode, Animation::kStopped);
    EXPECT_EQ(hero->m_frontAnimations[0]->m_colors[2], 0x12345678u);

    const auto* face = Only<Objects::Character>(loaded, 17);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->m_name, "heroface");
    EXPECT_EQ(face->m_opacity, 255);

    const auto* lantern = Only<Controls::Accessory>(loaded, 19);
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->m_start.x, 100);
    EXPECT_EQ(lantern->m_start.y, 50);
    EXPECT_EQ(lantern->m_moveStepX, 1.5f);
    EXPECT_EQ(lantern->m_moveStepY, -0.5f);
    EXPECT_EQ(lantern->m_jumpFile, "ch2");
    EXPECT_EQ(lantern->m_jumpBlock, "after");
    EXPECT_EQ(lantern->GetPart(1)->m_playMode, Animation::kLooping);
    EXPECT_EQ(lantern->GetPart(0)->m_playMode, Animation::kStopped);

    const auto* picture = Only<Objects::EventImage>(loaded, 14);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->m_name, "ev.png");

    const auto* effect = Only<SaveTest::ProbeEffect>(loaded, 20);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->m_initialized);
    EXPECT_EQ(effect->m_layer, 20);
    // The owner is the scene loaded into, not the one that was saved.
    EXPECT_EQ(effect->m_owner, &loaded);
}

// A background that 背景フェード is fading comes back where its fade will leave it, and still.
TEST_F(SaveLoadTest, AFadingBackgroundComesBackWhereItsFadeEnds) {
    struct Case {
        const char* what;
        int opacity;
        int state;
    };
    // Fade-ins start at 0 and 128, and fade-outs that keep the background start at 255 and 128.
    const Case cases[] = {
        {"fading in from nothing", 0, Objects::Background::kFadeIn},
        {"fading in halfway", 128, Objects::Background::kFadeIn},
        {"fading out and kept from full", 255, Objects::Background::kFadeOutAndKeep},
        {"fading out and kept halfway", 128, Objects::Background::kFadeOutAndKeep},
    };
    m_world.m_play.scriptName = "stage";
    SaveTest::SaveWorld::WriteScript("stage");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A line of its own: a load keeps its line's resume point, which a later save on that
        // line would store instead.
        ++m_world.m_play.scriptLine;
        Scenes::ScenarioScene played;
        auto* background = dynamic_cast<Objects::Background*>(
            SetCommand::CreateBackground("room.png", 0, 0, 0, &played.m_objectManager, 255));
        ASSERT_NE(background, nullptr);
        // As the effect starts a fade.
        background->m_opacity = c.opacity;
        // At 5 a frame the longest fade here, 0 to 255, takes 51 frames, which fits in the 60
        // frames run below.
        background->m_fadeStep = 5;
        background->m_fadeState = c.state;
        // Saved before any frame runs, so the loaded copy has to be placed at the fade's end on
        // its own.
        ASSERT_TRUE(m_world.m_saves.Save(3, played));
        Scenes::ScenarioScene loaded;
        ASSERT_TRUE(m_world.m_saves.Load(3, m_world.Save(), loaded));

        // Only the played scene is updated; the loaded one must already match where the live fade
        // stops.
        for (int frame = 0; frame < 60; ++frame) played.m_objectManager.Update();
        ASSERT_TRUE(background->m_opacity == 0 || background->m_opacity == 255) << "fade over";
        const auto* restored = Only<Objects::Background>(loaded, 0);
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->m_opacity, background->m_opacity);
        EXPECT_EQ(restored->m_fadeState, Objects::Background::kFadeNone);
    }
}

TEST_F(SaveLoadTest, DamagedRowsAreSkippedAndTheRestComesBack) {
    BuildPlay(m_world.Scene());
    ASSERT_TRUE(m_world.m_saves.Save(3, m_world.Scene()));
    // Each update damages one kind of row. The renamed face character is dropped, leaving layer 17
    // empty, and the background moved to layer 30 leaves layer 0 empty. The hero's out-of-range
    // face, cheek and alpha come back as 0 and 255. Both hero front animations end up stopped: one
    // has a bad index, the other a bad play value. A non-numeric movex reads as 0, and the unknown
    // effect class leaves layer 20 empty.
    TestSupport::Exec(m_world.Save(),
                      "UPDATE objectdata SET name = 'ghost' WHERE name = 'heroface';"
                      "UPDATE objectdata SET layer = 30 WHERE layer = 0;"
                      "UPDATE objectdata SET faceindex = 99, cheekindex = -4, alpha = 999 "
                      "WHERE name = 'hero';"
                      "UPDATE animationdata SET animindex = 99 WHERE upper = 1 AND animindex = 1;"
                      "UPDATE animationdata SET play = 77 WHERE upper = 1 AND animindex = 0;"
                      "UPDATE accessorydata SET movex = 'x';"
                      "UPDATE effectdata SET classname = 'gone';");

    Scenes::ScenarioScene loaded;
    ASSERT_TRUE(m_world.m_saves.Load(3, m_world.Save(), loaded));
    EXPECT_TRUE(loaded.m_objectManager.GetLayer(0)->empty());
    EXPECT_TRUE(loaded.m_objectManager.GetLayer(17)->empty());
    EXPECT_TRUE(loaded.m_objectManager.GetLayer(20)->empty());
    auto* hero = Only<Objects::Character>(loaded, 5);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->m_opacity, 255);
    EXPECT_EQ(hero->m_faceIndex, 0);
    EXPECT_EQ(hero->m_frontAnimations[1]->m_playMode, Animation::kStopped);
    EXPECT_EQ(hero->m_frontAnimations[0]->m_playMode, Animation::kStopped);
    const auto* lantern = Only<Controls::Accessory>(loaded, 19);
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->m_moveStepX, 0.0f);
    // Undamaged rows load as before: the moved background still lands at x 300.
    EXPECT_EQ(Only<Objects::Background>(loaded, 1)->m_x, 300);
}

TEST_F(SaveLoadTest, ASaveThatCannotBeReadBackLeavesThePlayAsItWas) {
    BuildPlay(m_world.Scene());
    // Route is 2 in the save but 5 in the live play, so a failed load must leave 5.
    m_world.m_variables.intVariables.Set("route", 2);
    ASSERT_TRUE(m_world.m_saves.Save(3, m_world.Scene()));
    m_world.m_variables.intVariables.Set("route", 5);
    // The play data after the variables were read, then the variables themselves.
    for (const char* damage : {"ALTER TABLE playdata DROP COLUMN c19", "DROP TABLE playvariable"}) {
        SCOPED_TRACE(damage);
        // The damage builds up across both passes: the second pass drops the table with the column
        // already gone. Each load must fail while the hero and the route stay as they were.
        TestSupport::Exec(m_world.Save(), damage);
        EXPECT_FALSE(m_world.m_saves.Load(3, m_world.Save(), m_world.Scene()));
        EXPECT_EQ(m_world.Scene().m_objectManager.GetLayer(5)->size(), 1u);
        EXPECT_EQ(m_world.m_variables.intVariables.values.at("route"), 5);
    }
}

}  // namespace
