// Saves taken right after each stage command load to the same picture: the script's stage
// is rebuilt step by step, saved, loaded into another play scene, and both are played on
// until every fade and move has ended, then drawn and compared pixel for pixel. The camera is
// not saved: a load shows the default view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Accessory.h"
#include "io/SaveFixture.h"
#include "objects/Animation.h"
#include "objects/Character.h"
#include "objects/ObjectsFixture.h"
#include "objects/StageFiles.h"
#include "scenario/CommandManager.h"
#include "scenario/CommandRules.h"
#include "scenario/ElementParser.h"
#include "scenario/EngineCommands.h"
#include "scenario/ScenarioTestText.h"

namespace {

// Each step leaves something a save must keep: where it stands, how it looks and what runs.
constexpr const char* kSteps[] = {
    R"(<set position="背景下" object="town.png">)",
    R"(<set position="背景上" object="room.png" color="ff8080" alpha="200">)",
    R"(<set position="立ち絵左" object="hero" type="表情２">)",
    R"(<set position="立ち絵左" object="mina">)",
    R"(<set position="立ち絵右" object="hero">)",
    R"(<set position="フェイス下" object="heroface">)",
    R"(<accessory object="lantern" position="立ち絵１" x="600" y="300">)",
    R"(<animation object="mina" type="star" loop="on">)",
    R"(<animation object="lantern" type="glint" loop="on">)",
    R"(<facechange object="hero" type="表情２">)",
    R"(<cheekchange object="mina" type="blush" visible="on">)",
    R"(<objectcolor object="town.png" color="ffb890">)",
    R"(<objectcolor object="lantern" alpha="128">)",
    R"(<objectcolor object="heroface" color="8080ff" alpha="160">)",
    R"(<move source="立ち絵右" destination="立ち絵中" speed="500" vertical="20">)",
    R"(<move source="背景上" destination="100,50" speed="300" fcurve="acc">)",
    R"(<picture name="ev.png" x="40" y="30" position="エフェクト下">)",
    R"(<set position="イベント上" object="ev.png">)",
    R"(<eventgraphicend>)",
    R"(<clear target="object" argument="立ち絵左" fadetime="600">)",
    R"(<clear target="accessory" argument="all" fadetime="300">)",
    R"(<clear target="object" argument="背景上">)",
    // Two characters and two free pictures on one layer each.
    R"(<set position="立ち絵左" object="mina">)",
    R"(<move source="立ち絵左" destination="立ち絵中" speed="0">)",
    R"(<picture name="ev.png" x="500" y="260" position="エフェクト下">)",
};

class StageSaveTest : public ObjectsTest::WithStageFiles<ObjectsTest::ObjectsFixture>,
                      public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        WithStageFiles::SetUp();
        WriteStageFiles();
        // A save names its script, and a load refuses a save whose script is gone.
        m_world.m_play.scriptName = "stage";
        SaveTest::SaveWorld::WriteScript("stage");
        m_settings.m_systemSetting.gameFps = 60;
        m_settings.m_positionSetting.characterLeft = {256, 0};
        m_settings.m_positionSetting.characterRight = {768, 0};
        m_settings.m_positionSetting.characterCenter = {512, 0};
        m_settings.m_positionSetting.character01 = {205, 0};
        m_settings.m_positionSetting.faceLower = {16, 424};
        ScenarioTest::EngineCommands::Initialize(m_commands);
    }
    void TearDown() override {
        Objects::ObjectManager::SetCurrent(nullptr);
        WithStageFiles::TearDown();
    }

    // The first `count` steps on a new scene, with no frame in between.
    std::unique_ptr<Scenes::ScenarioScene> Build(std::size_t count) {
        auto scene = std::make_unique<Scenes::ScenarioScene>();
        scene->m_conductor.m_mode = GetParam();
        scene->m_movableCamera.Reset();
        Objects::ObjectManager::SetCurrent(&scene->m_objectManager);
        for (std::size_t step = 0; step < count; ++step) Run(*scene, kSteps[step]);
        return scene;
    }

    void Run(Scenes::ScenarioScene& scene, const char* line) {
        std::vector<Scenario::Element> elements;
        Scenario::ElementParser().ParseLine(ScenarioTest::Sjis(line), elements);
        for (const Scenario::Element& element : elements)
            if (Scenario::ScriptCommand* command = m_commands.GetCommand(element.name))
                command->Execute(&scene, &element);
    }

    // Long enough for every fade and move of the steps to end.
    std::vector<std::uint32_t> PlayOnAndDraw(Scenes::ScenarioScene& scene) {
        Objects::ObjectManager::SetCurrent(&scene.m_objectManager);
        for (int frame = 0; frame < 60; ++frame) {
            scene.m_objectManager.Update();
            scene.m_movableCamera.UpdateMove();
            scene.m_movableCamera.UpdateZoom();
        }
        // Blinks are random and saves keep no animation's phase: eyes show open and every
        // running animation its first frame.
        const auto firstFrames = [](const auto& animations) {
            for (const auto& animation : animations) {
                if (animation->m_playMode == Objects::Animation::kStopped) continue;
                animation->m_currentFrame = 0;
                animation->m_changed = 1;
            }
        };
        for (int layer = 0; layer < Objects::ObjectManager::kLayerCount; ++layer) {
            for (const auto& object : *scene.m_objectManager.GetLayer(layer)) {
                if (auto* character = dynamic_cast<Objects::Character*>(object.get())) {
                    character->SetFace(character->m_faceIndex);
                    firstFrames(character->m_backAnimations);
                    firstFrames(character->m_frontAnimations);
                } else if (auto* accessory = dynamic_cast<Controls::Accessory*>(object.get())) {
                    firstFrames(accessory->m_parts);
                }
            }
        }
        BeginFrame();
        scene.m_movableCamera.Apply(Device());
        scene.m_objectManager.Draw();
        EndFrame();
        return ReadFrame();
    }

    Scenario::CommandManager m_commands;
    SaveTest::SaveWorld m_world{m_folder.Path() / "share"};
};

TEST_P(StageSaveTest, ASaveAfterEachCommandLoadsToTheSamePicture) {
    for (std::size_t count = 1; count <= std::size(kSteps); ++count) {
        SCOPED_TRACE(kSteps[count - 1]);
        std::unique_ptr<Scenes::ScenarioScene> played = Build(count);
        // Each step stands on a line of its own: a load keeps its line's resume point, which
        // a later save on that line would store instead of the play as it stands.
        m_world.m_play.scriptLine = static_cast<int>(count);
        ASSERT_TRUE(m_world.m_saves.Save(1, *played));
        Scenes::ScenarioScene loaded;
        Objects::ObjectManager::SetCurrent(&loaded.m_objectManager);
        ASSERT_TRUE(m_world.m_saves.Load(1, m_world.Save(), loaded));

        const std::vector<std::uint32_t> expected = PlayOnAndDraw(*played);
        const std::vector<std::uint32_t> restored = PlayOnAndDraw(loaded);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != restored[i];
        EXPECT_EQ(differing, 0u);
        played.reset();
    }
}

TEST_P(StageSaveTest, ALoadShowsTheDefaultViewAndCarriesTheReservedIntegersAsRead) {
    // A save from a zoomed, moved camera, holding camera values in the reserved integers as
    // saves once did: the camera's offset and zoom are not saved and always start from the
    // default view, and the reserved integers are carried unchanged.
    std::unique_ptr<Scenes::ScenarioScene> played = Build(1);
    Run(*played, R"(<camera action="zoom" scale="1.5" speed="0">)");
    Run(*played, R"(<camera action="move" x="700" y="330" speed="0">)");
    played->m_movableCamera.UpdateMove();
    played->m_movableCamera.UpdateZoom();
    ASSERT_FLOAT_EQ(played->m_movableCamera.GetZoom(), 1.5f);
    m_world.m_play.reservedA = 188;
    m_world.m_play.reservedB = 42;
    m_world.m_play.reservedC = 1500;
    m_world.m_play.reservedD = 7;
    ASSERT_TRUE(m_world.m_saves.Save(1, *played));
    m_world.m_play.Reset();

    // Loaded into the same scene, camera still zoomed: a load resets it.
    Objects::ObjectManager::SetCurrent(&played->m_objectManager);
    ASSERT_TRUE(m_world.m_saves.Load(1, m_world.Save(), *played));
    for (int frame = 0; frame < 3; ++frame) {
        played->m_movableCamera.UpdateMove();
        played->m_movableCamera.UpdateZoom();
    }
    EXPECT_FLOAT_EQ(played->m_movableCamera.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(played->m_movableCamera.GetY(), 0.0f);
    EXPECT_FLOAT_EQ(played->m_movableCamera.GetZoom(), 1.0f);
    EXPECT_EQ(m_world.m_play.reservedA, 188);
    EXPECT_EQ(m_world.m_play.reservedB, 42);
    EXPECT_EQ(m_world.m_play.reservedC, 1500);
    EXPECT_EQ(m_world.m_play.reservedD, 7);

    // A camera command after the load writes nothing into them either.
    Run(*played, R"(<camera action="zoom" scale="2" speed="0">)");
    ASSERT_TRUE(m_world.m_saves.Save(2, *played));
    const auto stored =
        m_world.Save().Prepare("SELECT c6, c7, c10, c11 FROM playdata WHERE id = 2");
    ASSERT_TRUE(stored && stored->Step());
    EXPECT_EQ(stored->ColumnInt(0), 188);
    EXPECT_EQ(stored->ColumnInt(1), 42);
    EXPECT_EQ(stored->ColumnInt(2), 1500);
    EXPECT_EQ(stored->ColumnInt(3), 7);
}

INSTANTIATE_TEST_SUITE_P(Modes, StageSaveTest,
                         testing::Values(Scenario::kNormal, Scenario::kSkipAll));

}  // namespace
