// Start-up and shutdown of the scene manager: the services in their order, the first scene,
// the player's data across two runs, and the device reset of the first frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/SoundManager.h"
#include "effects/EffectManager.h"
#include "gamedata/EventGraphicManager.h"
#include "io/DataBaseManager.h"
#include "platform/files.h"
#include "platform/system.h"
#include "scenario/HistoryManager.h"
#include "scenes/SceneFixture.h"
#include "scenes/SceneRegistry.h"
#include "sqlite/DataBaseTestSupport.h"
#include "sqlite/PreparedStatement.h"
#include "variable/Preference.h"
#include "variable/SystemVariableManager.h"

namespace ScenesTest {
namespace {

class SceneManagerLifetimeTest : public SceneFixture {};

TEST_F(SceneManagerLifetimeTest, ServicesStartInOrderAndStopInTheOrderOfShutdown) {
    StartEngine();
    const Lines started = Manager().GetServiceLog();
    EXPECT_EQ(started, (Lines{"+CommandManager", "+DataBaseManager", "+SaveManager", "+Preference",
                              "+PlayData", "+SoundManager", "+BgmManager", "+TextureBoardManager",
                              "+SystemVariableManager", "+VariableManager", "+DebugManager",
                              "+AlreadyReadTextManager", "+HistoryManager", "+MouseDecorater",
                              "+AchievementManager", "+EffectManager", "+TipsManager",
                              "+EventGraphicManager"}));
    // The first scene comes after every service: it is current at once, without a switch.
    EXPECT_EQ(Take(), Lines{});
    EXPECT_EQ(Manager().GetCurrentScene()->m_name, "A");

    Manager().Shutdown();
    const Lines& log = Manager().GetServiceLog();
    const Lines stopped(log.begin() + static_cast<std::ptrdiff_t>(started.size()), log.end());
    EXPECT_EQ(stopped,
              (Lines{"-AchievementManager", "-MouseDecorater", "-EventGraphicManager",
                     "-TipsManager", "-EffectManager", "-HistoryManager", "-AlreadyReadTextManager",
                     "-VariableManager", "-SystemVariableManager", "-CommandManager", "-PlayData",
                     "-TextureBoardManager", "-BgmManager", "-SoundManager", "-DebugManager",
                     "-Preference", "-SaveManager", "-DataBaseManager"}));
    // Scenes go before the services; nothing is left published.
    EXPECT_EQ(Take(), (Lines{"suspend A", "final A", "delete A"}));
    EXPECT_EQ(Audio::SoundManager::GetInstance(), nullptr);
    EXPECT_EQ(IO::DataBaseManager::GetInstance(), nullptr);
    EXPECT_EQ(Objects::ObjectManager::GetCurrent(), nullptr);
    m_manager.reset();
}

TEST_F(SceneManagerLifetimeTest, FirstSceneIsInitialisedByTheFirstUpdateAndDrawnAfterAReset) {
    StartEngine();
    EXPECT_EQ(Manager().m_deviceReady, 0) << "the first draw applies the screen mode";
    EXPECT_EQ(Objects::ObjectManager::GetCurrent(), &Manager().GetCurrentScene()->m_objectManager);
    Frame();
    EXPECT_EQ(Take(), (Lines{"init A", "update A"})) << "no Resume and no fade for the first";
    EXPECT_TRUE(SnapshotOpacities().empty());
    EXPECT_EQ(Manager().m_deviceReady, 1);

    // Any change of the presentation parameters makes the next draw reset the device.
    m_graphics->SetWindowedParameters();
    EXPECT_EQ(Manager().m_deviceReady, 0);
    Frame();
    EXPECT_EQ(Manager().m_deviceReady, 1);
}

TEST_F(SceneManagerLifetimeTest, AnUnknownFirstSceneLeavesTheFramesEmpty) {
    StartEngine("Nowhere");
    EXPECT_EQ(Manager().GetCurrentScene(), nullptr);
    Frames(2);
    EXPECT_EQ(Manager().m_deviceReady, 0) << "nothing is drawn, so nothing is reset";
    EXPECT_EQ(Take(), Lines{});
}

TEST_F(SceneManagerLifetimeTest, TheFirstRegistrationOfAClassNameWins) {
    for (const char* name : {"first", "second"}) {
        Scenes::RegisterSceneClass(
            "Twice", [this, name] { return std::make_unique<ProbeScene>(m_lines, name); });
    }
    StartEngine("Twice");
    EXPECT_EQ(Manager().GetCurrentScene()->m_name, "first");
    EXPECT_EQ(Manager().GetCurrentScene()->m_className, "Twice");
    EXPECT_EQ(Manager().CreateScene("Unknown"), nullptr);
}

TEST_F(SceneManagerLifetimeTest, SystemVariablesAreSeededOnTheFirstRunOnlyAndOptionsStored) {
    ExecGame("INSERT INTO parry_se VALUES ('se_rain'), ('se_wind');");
    StartEngine();
    EXPECT_EQ(Manager().GetParrySe(), (Lines{"se_rain", "se_wind"}));
    ExecGame("DELETE FROM parry_se;");
    Manager().LoadParrySe();
    EXPECT_EQ(Manager().GetParrySe().size(), 2u) << "read once";

    auto* systemVariables = Variable::SystemVariableManager::GetInstance();
    ASSERT_NE(systemVariables->intVariables.Find("flag"), std::nullopt);
    EXPECT_EQ(*systemVariables->intVariables.Find("flag"), 7) << "seeded from the game database";
    systemVariables->SetInt("flag", 3);
    // A quick save left over and a quick-save id: both are gone after a normal exit.
    ExecSave("INSERT INTO playdata (id) VALUES (5), (150);");
    Variable::Preference::GetInstance()->lastquicksaveid = 151;
    Variable::Preference::GetInstance()->bgmvolume = 6;
    StopEngine();

    StartEngine();
    systemVariables = Variable::SystemVariableManager::GetInstance();
    EXPECT_EQ(*systemVariables->intVariables.Find("flag"), 3) << "a later run only loads";
    const Variable::Preference& preference = *Variable::Preference::GetInstance();
    EXPECT_EQ(preference.lastquicksaveid, 0);
    EXPECT_EQ(preference.bgmvolume, 6);
    EXPECT_DOUBLE_EQ(Audio::SoundManager::GetInstance()->GetChannelVolume(0), 1.0);
    const auto ids =
        IO::DataBaseManager::GetInstance()->m_saveData.Prepare("SELECT id FROM playdata");
    std::vector<int> kept;
    while (ids->Step()) kept.push_back(ids->ColumnInt(0));
    EXPECT_EQ(kept, std::vector<int>{5});
}

TEST_F(SceneManagerLifetimeTest, AStoredTableLeftEmptyIsSeededAtTheNextStart) {
    // A first run that died between making the save database and seeding it.
    const std::filesystem::path folder = m_tree.Path() / "share" / "Tessel" / "Scenes" / "1.0";
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(m_tree.Path() / "bin" / "savedata.tsed", folder / "savedata.tsed");
    StartEngine();
    EXPECT_EQ(Variable::GetIntVariable("flag", Variable::SystemVariableManager::GetInstance()), 7);
    const auto stored = IO::DataBaseManager::GetInstance()->m_saveData.Prepare(
        "SELECT value FROM systemvariable WHERE name = 'flag'");
    ASSERT_TRUE(stored->Step());
    EXPECT_EQ(stored->ColumnInt(0), 7);
}

// Another program holds the save database as the game ends: the stores hold the end for one
// wait, not one each, and their failure is told in a box, but when the system ends the game
// (a log-out, a shutdown) nobody may be there to close a box: the log and standard error
// tell it, and the game ends.
TEST_F(SceneManagerLifetimeTest, TheEndWaitsOnceForALockAndTellsItAsTheEndAllows) {
    const struct {
        bool unattended;
        std::size_t boxes;
        bool onStandardError;
    } cases[] = {{false, 1, false}, {true, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unattended ? "ended by the system" : "ended by the player");
        StartEngine();
        m_settings.m_dialogueSetting.messages.quitSaveFailed = "not stored at the end";
        SQLite::Connection other;
        ASSERT_TRUE(other.Open(*Platform::ToNativePath(IO::DataBaseManager::GetSaveDataPath())));
        ASSERT_TRUE(other.Execute("BEGIN EXCLUSIVE;"));
        TestSupport::CountedLockWaits waits;
        std::size_t boxes = 0;
        Platform::SetMessageBoxHandler(
            [&](const std::string&, const std::string&, Platform::MessageBoxIcon) { ++boxes; });
        Manager().m_unattended = c.unattended;
        testing::internal::CaptureStderr();
        StopEngine();
        const std::string told = testing::internal::GetCapturedStderr();
        Platform::SetMessageBoxHandler({});
        EXPECT_EQ(waits.Take(), SQLite::Connection::kBusyTimeoutMs);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(told.find("not stored at the end") != std::string::npos, c.onStandardError)
            << told;
    }
}

TEST_F(SceneManagerLifetimeTest, ApplyVolumesSetsTheChannelsAndResetsTheDeviceAtTheNextDraw) {
    StartEngine();
    Frame();
    ASSERT_EQ(Manager().m_deviceReady, 1);
    Variable::Preference& preference = *Variable::Preference::GetInstance();
    preference.bgmvolume = 0;
    preference.sevolume = 6;
    preference.voicevolume = 2;
    preference.ApplyVolumes();
    Audio::SoundManager& sounds = *Audio::SoundManager::GetInstance();
    EXPECT_DOUBLE_EQ(sounds.GetChannelVolume(0), 0.01);
    EXPECT_DOUBLE_EQ(sounds.GetChannelVolume(1), 1.0);
    EXPECT_DOUBLE_EQ(sounds.GetChannelVolume(2), 0.41);
    EXPECT_EQ(Manager().m_deviceReady, 0);
    Frame();
    EXPECT_EQ(Manager().m_deviceReady, 1);
}

}  // namespace
}  // namespace ScenesTest
