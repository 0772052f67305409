#include "scenes/game/QuenvaleScenarioScene.h"

#include "objects/QuenvaleTextBox.h"
#include "scenes/SceneRegistry.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered = RegisterSceneClass(
    QuenvaleScenarioScene::kClassName, [] { return std::make_unique<QuenvaleScenarioScene>(); });

}  // namespace

void QuenvaleScenarioScene::Initialize() {
    ScenarioScene::Initialize();
    if (!m_firstScript.empty()) m_conductor.Start(m_firstScript);  // a missing script is logged
}

void QuenvaleScenarioScene::CreateTextBoxes() {
    CreateTextBoxesWith([] { return std::make_unique<Objects::QuenvaleTextBox>(); });
}

}  // namespace Scenes
