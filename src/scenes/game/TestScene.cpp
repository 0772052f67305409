/*
 * Registers TestScene under its class name so the scene registry can create it. Each frame updates
 * its objects, and on the first frame only it starts a new play.
 */
#include "scenes/game/TestScene.h"

#include "scenes/SceneRegistry.h"
#include "scenes/game/QuenvaleScenarioScene.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass(TestScene::kClassName, [] { return std::make_unique<TestScene>(); });

}  // namespace

void TestScene::Update() {
    m_objectManager.Update();
    if (m_started) return;
    m_started = true;
    QuenvaleScenarioScene::StartNewPlay(this);
}

}  // namespace Scenes
