/*
 * "place" replaces the caption object in the UI layer with a new one that shows the given name.
 * "checktavi" compares the play data's given and family names with the class constants, converted
 * from UTF-8. On the first match it sets the bonus system variable to 1 and asks the achievement
 * manager to check for an unlock.
 */
#include "scenario/PlaceCommands.h"

#include <memory>
#include <string>

#include "gamedata/AchievementManager.h"
#include "objects/ObjectManager.h"
#include "objects/Place.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"
#include "variable/SystemVariableManager.h"

namespace Scenario {
namespace {

constexpr const char* kPlaceKeyword = "place";
constexpr const char* kCheckKeyword = "checktavi";
const CommandRegistration<PlaceCommand> kPlaceRegistration(kPlaceKeyword);
const CommandRegistration<CheckTaviCommand> kCheckRegistration(kCheckKeyword);

}  // namespace

int PlaceCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!element || !ActingPlayScene(scene, kPlaceKeyword)) return kPlaying;
    const std::string name = element->GetAttribute("name");
    Objects::ObjectManager* layers = Objects::ObjectManager::GetCurrent();
    if (name.empty() || !layers) return kPlaying;
    const int layer = Objects::ObjectManager::kUiLayer;
    // The old caption, found by Place::kName, is queued for deletion instead of being deleted now,
    // so it stays valid for the rest of the frame.
    if (Objects::Object* shown = layers->FindInLayer(layer, Objects::Place::kName))
        layers->DeleteLater(shown);
    auto place = std::make_unique<Objects::Place>();
    place->Initialize();
    place->Show(name);
    // If the add fails, the caption is finalized to match its Initialize before the unique_ptr
    // deletes it.
    if (layers->AddObject(place.get(), layer))
        (void)place.release();
    else
        place->Finalize();
    return kPlaying;
}

int CheckTaviCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!element || !ActingPlayScene(scene, kCheckKeyword)) return kPlaying;
    const Variable::PlayData* play = Variable::PlayData::GetInstance();
    auto* system = Variable::SystemVariableManager::GetInstance();
    // Both names must match, and they are compared after conversion from UTF-8.
    if (!play || !system || play->firstName != Utility::Utf8ToString(kGivenName) ||
        play->familyName != Utility::Utf8ToString(kFamilyName))
        return kPlaying;
    const std::string bonus = Utility::Utf8ToString(kBonusVariable);
    // A non-zero value means the bonus is already set, so it is set once only. It is set to 1
    // before CheckBonusUnlock, so the check sees it set.
    if (Variable::GetIntVariable(bonus, system) != 0) return kPlaying;
    system->SetInt(bonus, 1);
    if (GameData::AchievementManager* achievements = GameData::AchievementManager::GetInstance())
        achievements->CheckBonusUnlock(bonus);
    return kPlaying;
}

}  // namespace Scenario
