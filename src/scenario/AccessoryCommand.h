// The builder of the accessory command: a decoration read from its object file and placed on
// a layer of the play scene, gliding and clickable as the command's values say. The restore
// of a saved game builds its accessories through it too. Main thread only.
#pragma once

#include <string>

#include "scenario/ScriptCommand.h"

namespace Controls {
class Accessory;
}
namespace Objects {
class ObjectManager;
}
namespace Scenes {
class Scene;
}

namespace Scenario {

class AccessoryCommand : public ScriptCommand {
public:
    static constexpr int kFadeStep = 16;
    static constexpr int kSkipFadeStep = 255;

    // "object" on the layer "position" (both required), at "x", "y" when given, gliding by
    // "movex", "movey" per frame, clickable towards "jumpfile", "jumpblock". Scenery: acts
    // while jumping only inside a select-item block. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

    // "Object\Accessory\" + name + ".tsobj", starting at the layer's anchor unless x or y is
    // given, fading in on the layer of `manager` (the current scene's when null), at once
    // while the scenario skips. Null, logged, when the file holds no accessory or its picture
    // is missing; null, nothing kept, without a play scene or when the layer refuses it.
    static Controls::Accessory* CreateAccessory(Objects::ObjectManager* manager,
                                                Scenes::Scene* scene, const std::string& name,
                                                int layer, bool hasX, int x, bool hasY, int y,
                                                float moveX, float moveY,
                                                const std::string& jumpFile,
                                                const std::string& jumpBlock);
};

}  // namespace Scenario
