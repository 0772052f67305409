/*
 * Goes over a copied list of the layer's objects and starts each non-leaving character's exit. The
 * exit is either a fade of 10 per update or an immediate deletion queued in this manager.
 * Afterwards the manager's deletion queue is flushed.
 */
#include "objects/CharacterExit.h"

#include <list>

#include "objects/Character.h"
#include "objects/ObjectManager.h"

namespace Objects {

void ExitCharacters(ObjectManager& manager, int layer, bool atOnce) {
    constexpr int kExitStep = 10;
    std::list<Object*> objects;
    manager.GetLayerObjects(layer, objects);
    for (Object* object : objects) {
        auto* character = dynamic_cast<Character*>(object);
        if (character == nullptr || character->m_state == Character::StateLeaving) continue;
        character->StartFadeOut(atOnce ? 0 : 1, kExitStep);
        // Queued here too: this manager need not be the current scene's.
        if (atOnce) manager.DeleteLater(character);
    }
    manager.FlushDeleted();
}

}  // namespace Objects
