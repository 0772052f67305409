#include "scenario/AccessoryCommand.h"

#include <memory>

#include "controls/Accessory.h"
#include "debug/DebugManager.h"
#include "io/FileManager.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectManager.h"
#include "scenario/SetCommand.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {

Controls::Accessory* AccessoryCommand::CreateAccessory(
    Objects::ObjectManager* manager, Scenes::Scene* scene, const std::string& name, int layer,
    bool hasX, int x, bool hasY, int y, float moveX, float moveY, const std::string& jumpFile,
    const std::string& jumpBlock) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    if (!files) return nullptr;
    const std::string path =
        files->GetPath(IO::FileManager::Object) + "Accessory\\" + name + ".tsobj";
    Objects::ObjectLoader loader;
    std::unique_ptr<Objects::Object> loaded = loader.LoadObject(path);
    if (!loaded) {
        Debug::DebugManager::Log(Utility::Utf8ToString("<accessory>：読み込みに失敗しました(") +
                                 path + ")");
        return nullptr;
    }
    auto* accessory = dynamic_cast<Controls::Accessory*>(loaded.get());
    if (!accessory) {
        Debug::DebugManager::Log(
            Utility::Utf8ToString(
                "<accessory>：アクセサリーではないオブジェクトが指定されています。(") +
            name + ")");
        return nullptr;
    }
    const Setting::SettingPoint anchor = Objects::ObjectManager::GetLayerPosition(layer);
    accessory->m_x = static_cast<float>(hasX ? x : anchor.x);
    accessory->m_y = static_cast<float>(hasY ? y : anchor.y);
    accessory->m_start = {accessory->m_x, accessory->m_y};
    accessory->m_moveStepX = moveX;
    accessory->m_moveStepY = moveY;
    accessory->m_jumpFile = jumpFile;
    accessory->m_jumpBlock = jumpBlock;
    accessory->ComputeExitPoint();

    // An accessory outside a play scene's layers would belong to nobody.
    if (!manager) manager = Objects::ObjectManager::GetCurrent();
    if (!dynamic_cast<Scenes::ScenarioScene*>(scene) || !manager) return nullptr;
    accessory->m_fadeStep = IsSkipping(scene) ? kSkipFadeStep : kFadeStep;
    accessory->m_fadeMode = Controls::Accessory::FadeIn;
    if (!manager->AddObject(accessory, layer)) return nullptr;
    loaded.release();
    return accessory;
}

}  // namespace Scenario
