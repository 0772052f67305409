/*
 * Execute reads one scenario element's attributes, checks that the required ones are present and
 * that the layer name is known, then passes everything to CreateAccessory. CreateAccessory loads
 * the object file, checks that it really holds an accessory, and sets its position, glide, jump
 * target and fade. It then hands the accessory to an object manager. The loaded object stays owned
 * by a unique_ptr until AddObject accepts it, so every earlier return deletes it. Execute returns
 * kPlaying on every path, including each rejected command, so the scenario always goes on.
 */
#include "scenario/AccessoryCommand.h"

#include <memory>

#include "controls/Accessory.h"
#include "io/FileManager.h"
#include "objects/ObjectLoader.h"
#include "objects/ObjectManager.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/SetCommand.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "accessory";
const CommandRegistration<AccessoryCommand> kRegistration(kKeyword);

}  // namespace

int AccessoryCommand::Execute(Scenes::Scene* scene, const Element* element) {
    // Each early exit below still returns kPlaying: a faulty command is logged and skipped, and it
    // never stops the script.
    if (!element || !ActingPlayScene(scene, kKeyword)) return kPlaying;
    const std::string object = RequiredAttribute(element, "object", kKeyword);
    if (object.empty()) return kPlaying;
    const std::string position = RequiredAttribute(element, "position", kKeyword);
    if (position.empty()) return kPlaying;
    // These are optional: an empty value makes the matching has-flag false, so CreateAccessory
    // uses the layer's anchor and ignores what ScanInt made of the empty string.
    const std::string x = element->GetAttribute("x");
    const std::string y = element->GetAttribute("y");
    const int layer = Objects::ObjectManager::LayerIndexFromName(position);
    // Any name whose index is kLayerCount or more counts as unknown.
    if (layer >= Objects::ObjectManager::kLayerCount) {
        LogCommand(kKeyword, "不明なレイヤーです。", position);
        return kPlaying;
    }
    CreateAccessory(nullptr, scene, object, layer, !x.empty(), ScanInt(x), !y.empty(), ScanInt(y),
                    ScanFloat(element->GetAttribute("movex")),
                    ScanFloat(element->GetAttribute("movey")), element->GetAttribute("jumpfile"),
                    element->GetAttribute("jumpblock"));
    return kPlaying;
}

Controls::Accessory* AccessoryCommand::CreateAccessory(
    Objects::ObjectManager* manager, Scenes::Scene* scene, const std::string& name, int layer,
    bool hasX, int x, bool hasY, int y, float moveX, float moveY, const std::string& jumpFile,
    const std::string& jumpBlock) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    // Both names are checked before they go into a path; a jump file is checked only when one is
    // given.
    if (!files || !IsAcceptedFileName(kKeyword, name)) return nullptr;
    if (!jumpFile.empty() && !IsAcceptedFileName(kKeyword, jumpFile)) return nullptr;
    // For example, the name "ribbon" gives the Object directory followed by
    // Accessory\ribbon.tsobj.
    const std::string path =
        files->GetPath(IO::FileManager::Object) + "Accessory\\" + name + ".tsobj";
    Objects::ObjectLoader loader;
    std::unique_ptr<Objects::Object> loaded = loader.LoadObject(path);
    if (!loaded) {
        LogCommand(kKeyword, "読み込みに失敗しました", path);
        return nullptr;
    }
    // If the cast fails, `loaded` still owns the object and deletes it on return.
    auto* accessory = dynamic_cast<Controls::Accessory*>(loaded.get());
    if (!accessory) {
        LogCommand(kKeyword, "アクセサリーではないオブジェクトが指定されています。", name);
        return nullptr;
    }
    // Made all the same: its parts still move and draw.
    if (!accessory->m_mainQuad) LogCommand(kKeyword, "アクセサリーの画像を読み込めません。", name);
    // The anchor is taken per axis: with only x given, x comes from the command and y from the
    // layer's anchor.
    const Setting::SettingPoint anchor = Objects::ObjectManager::GetLayerPosition(layer);
    accessory->m_x = static_cast<float>(hasX ? x : anchor.x);
    accessory->m_y = static_cast<float>(hasY ? y : anchor.y);
    // ComputeExitPoint runs last because it needs the start point and the glide steps set first.
    accessory->m_start = {accessory->m_x, accessory->m_y};
    accessory->m_moveStepX = moveX;
    accessory->m_moveStepY = moveY;
    accessory->m_jumpFile = jumpFile;
    accessory->m_jumpBlock = jumpBlock;
    accessory->ComputeExitPoint();

    // An accessory outside a play scene's layers would belong to nobody.
    if (!manager) manager = Objects::ObjectManager::GetCurrent();
    // At this point the accessory is fully set up but not yet kept anywhere; returning null here
    // lets the unique_ptr delete it.
    if (!dynamic_cast<Scenes::ScenarioScene*>(scene) || !manager) return nullptr;
    // While the scenario skips, kSkipFadeStep (255) is used in place of kFadeStep (16), so the
    // fade-in ends at once.
    accessory->m_fadeStep = IsSkipping(scene) ? kSkipFadeStep : kFadeStep;
    accessory->m_fadeMode = Controls::Accessory::FadeIn;
    if (!manager->AddObject(accessory, layer)) return nullptr;
    // The unique_ptr is released only after AddObject has accepted the accessory, so it is never
    // both kept by the layer and deleted here.
    loaded.release();
    return accessory;
}

}  // namespace Scenario
