/*
 * Searches one layer's object list for the first or last shake candidate and falls back to a
 * character found by name. It also finds held targets again by serial through the object manager,
 * and returns null whenever there is no manager.
 */
#include "effects/ShakeTarget.h"

#include <list>

#include "objects/Background.h"
#include "objects/BoardObject.h"
#include "objects/Character.h"
#include "objects/EventImage.h"
#include "objects/ObjectManager.h"

namespace Effects {
namespace {

bool IsCandidate(Objects::Object* object, bool eventImages) {
    // A leaving character is rejected outright, before the board and event-picture tests are
    // tried.
    if (auto* character = dynamic_cast<Objects::Character*>(object))
        return character->m_state != Objects::Character::StateLeaving;
    if (dynamic_cast<Objects::BoardObject*>(object)) return true;
    return eventImages && dynamic_cast<Objects::EventImage*>(object);
}

}  // namespace

Objects::Object* FindShakeTarget(const Objects::ObjectManager* objects, int layer,
                                 const std::string& name, ShakeTargetRule rule) {
    if (!objects) return nullptr;
    std::list<Objects::Object*> list;
    objects->GetLayerObjects(layer, list);
    Objects::Object* found = nullptr;
    for (Objects::Object* object : list) {
        if (!IsCandidate(object, rule.eventImages)) continue;
        found = object;
        // Without the last rule the loop stops at the first candidate. With it, each later
        // candidate overwrites found, so the last one wins.
        if (!rule.last) break;
    }
    if (found) return found;
    // An empty name skips the lookup, so an empty layer then yields null.
    Objects::Object* named = name.empty() ? nullptr : objects->FindByName(name);
    // The name lookup counts only when it yields a character, and any other named object gives
    // null.
    return dynamic_cast<Objects::Character*>(named);
}

Objects::Object* FindInLayer(const Objects::ObjectManager* objects, int layer,
                             std::uint64_t serial) {
    return objects ? objects->FindInLayerBySerial(layer, serial) : nullptr;
}

Objects::Object* FindInScene(const Objects::ObjectManager* objects, std::uint64_t serial) {
    return objects ? objects->FindBySerial(serial) : nullptr;
}

void PutBackToRest(Objects::Object& target, int savedX, int savedY) {
    // An event picture stands wherever the script moved it, so it goes back there too.
    const bool origin = dynamic_cast<Objects::Background*>(&target) != nullptr;
    target.m_x = static_cast<float>(origin ? 0 : savedX);
    target.m_y = static_cast<float>(origin ? 0 : savedY);
}

}  // namespace Effects
