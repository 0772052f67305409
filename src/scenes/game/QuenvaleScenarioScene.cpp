#include "scenes/game/QuenvaleScenarioScene.h"

#include "io/DataBaseManager.h"
#include "objects/Character.h"
#include "objects/QuenvaleTextBox.h"
#include "scenario/SelectState.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneRegistry.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"
#include "variable/VariableManager.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered = RegisterSceneClass(
    QuenvaleScenarioScene::kClassName, [] { return std::make_unique<QuenvaleScenarioScene>(); });

}  // namespace

QuenvaleScenarioScene::QuenvaleScenarioScene() { Objects::Character::s_heroineName = kHeroineName; }

QuenvaleScenarioScene* QuenvaleScenarioScene::StartNewPlay(Scene* replaced) {
    SceneManager* scenes = SceneManager::GetInstance();
    if (!scenes) return nullptr;
    auto* play = dynamic_cast<QuenvaleScenarioScene*>(scenes->CreateScene(kClassName));
    if (!play) return nullptr;
    scenes->ReplaceScene(replaced, play);
    // Started now rather than at the next frame, so that the script runs from the first frame.
    scenes->ClearNewScenes();
    play->Initialize();
    // A new game starts from the game's initial variables, whatever ran since the title was
    // made: a replay from the extras changes them over the title, which only resumes.
    Variable::VariableManager* variables = Variable::VariableManager::GetInstance();
    if (IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance(); variables && databases)
        variables->Initialize(databases->m_gameData);
    if (const Setting::SettingManager* settings = Setting::SettingManager::GetInstance())
        play->m_conductor.Start(settings->m_systemSetting.startScriptFile);
    return play;
}

void QuenvaleScenarioScene::CreateTextBoxes() {
    CreateTextBoxesWith([](const std::string&, std::string&) {
        return std::make_unique<Objects::QuenvaleTextBox>();
    });
    // The windows show the affection from the first page, as they do after a load: an
    // untinted window in a new game turned dark at the first load of its save.
    const int affection =
        Variable::GetIntVariable(Utility::Utf8ToString(Scenario::SelectState::kTargetAffection),
                                 Variable::VariableManager::GetInstance());
    for (auto& [name, box] : m_textBoxes) {
        if (auto* game = dynamic_cast<Objects::QuenvaleTextBox*>(box.get()))
            game->SetAffection(affection, 0, 0);
    }
}

}  // namespace Scenes
