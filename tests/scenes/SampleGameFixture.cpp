/*
 * Starts the sample game for a scene test and reads back what its play scene shows. StartGame
 * sends save data to the test's tree, opens the built game's files and loads their settings, and
 * can swap in another first scene. It then registers each scene class, creates and initializes the
 * scene manager, sets up the engine commands and runs two frames. ShownText reads the text of the
 * current window.
 */
#include "scenes/SampleGameFixture.h"

#include <cstdlib>

#include "objects/TextBox.h"
#include "platform/files.h"
#include "scenario/CommandManager.h"
#include "scenario/EngineCommands.h"
#include "scenes/LogoScene.h"
#include "scenes/MovieScene.h"
#include "scenes/QuickLoadScene.h"
#include "scenes/SaveLoadScene.h"
#include "scenes/SceneRegistry.h"
#include "scenes/game/FictionScene.h"
#include "scenes/game/TestScene.h"
#include "scenes/game/TourPushedScene.h"
#include "scenes/game/TourScene.h"
#include "utility/TextConversion.h"

namespace ScenesTest {

std::string Sjis(const char* utf8) { return Utility::Utf8ToString(utf8); }

void SampleGameTest::StartGame(const char* firstScene) {
    // The overwrite flag 1 replaces any value already in the environment, so save data lands under
    // the test's own tree.
    setenv("XDG_DATA_HOME", (m_tree.Path() / "share").c_str(), 1);
    // The path's result is dereferenced without a check, so the built game tree must exist.
    m_files.emplace(*Platform::FromNativePath(TESSEL_BUILD_DIR "/game/bin/quenvale"));
    ASSERT_NO_THROW(m_settings.Load());
    // A null `firstScene` keeps the start scene that the loaded settings name.
    if (firstScene) m_settings.m_systemSetting.startSceneName = firstScene;
    StartDevices();
    Scenes::RegisterSceneClass(Scenes::TestScene::kClassName,
                               [] { return std::make_unique<Scenes::TestScene>(); });
    Scenes::RegisterSceneClass(Scenes::LogoScene::kClassName,
                               [] { return std::make_unique<Scenes::LogoScene>(); });
    Scenes::RegisterSceneClass(Scenes::FictionScene::kClassName,
                               [] { return std::make_unique<Scenes::FictionScene>(); });
    Scenes::RegisterSceneClass(Scenes::MovieScene::kClassName,
                               [] { return std::make_unique<Scenes::MovieScene>(); });
    // As the game executable does until it has its title screen.
    Scenes::RegisterSceneClass("TitleScene", [] { return std::make_unique<Scenes::TestScene>(); });
    Scenes::RegisterSceneClass("TourScene", [] { return std::make_unique<Scenes::TourScene>(); });
    Scenes::RegisterSceneClass(Scenes::TourPushedScene::kClassName,
                               [] { return std::make_unique<Scenes::TourPushedScene>(); });
    Scenes::RegisterSceneClass(Scenes::QuenvaleScenarioScene::kClassName,
                               [] { return std::make_unique<Scenes::QuenvaleScenarioScene>(); });
    Scenes::RegisterSceneClass(Scenes::SaveLoadScene::kClassName,
                               [] { return std::make_unique<Scenes::SaveLoadScene>(); });
    Scenes::RegisterSceneClass(Scenes::QuickLoadScene::kClassName,
                               [] { return std::make_unique<Scenes::QuickLoadScene>(); });
    // Each scene class is registered before the manager is created and initialized.
    m_manager = std::make_unique<Scenes::SceneManager>();
    m_manager->Initialize();
    ScenarioTest::EngineCommands::Initialize(*Scenario::CommandManager::GetInstance());
    Frames(2);
}

std::string SampleGameTest::ShownText() {
    // Either a missing play scene or a play scene without a window gives an empty string.
    const Objects::TextBox* box = Play() ? Play()->GetCurrentTextBox() : nullptr;
    return box ? box->m_message.m_text : std::string();
}

}  // namespace ScenesTest
