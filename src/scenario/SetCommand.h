// The builders of the set command: backgrounds, standing and face characters and event
// pictures placed on the play scene's layers. The restore of a saved game uses the same
// builders with the scene's own object manager, so a restored object is made exactly as the
// script made it.
//
// Without an object manager the builders use the current scene's layers. Main thread only.
#pragma once

#include <string>

namespace Objects {
class Background;
class Character;
class ObjectManager;
}  // namespace Objects
namespace Scenes {
class Scene;
}

namespace Scenario {

class SetCommand {
public:
    static constexpr int kFirstStandLayer = 3;
    static constexpr int kLastStandLayer = 13;

    // An image background ("Background\" + name under the texture folder, the name with its
    // extension) at the layer's anchor plus the section offset; it replaces the objects of
    // the layer at the same offset at the end of the next update. Null, nothing added, when
    // the image cannot be loaded.
    static Objects::Background* CreateBackground(const std::string& name, int layer, int offsetX,
                                                 int offsetY, Objects::ObjectManager* manager,
                                                 int opacity);
    // "Object\Character\" + name + ".tsobj" on a stand layer (3 to 13); `restore` 1 places it
    // at once, as skipping does.
    static Objects::Character* CreateCharacter(Objects::ObjectManager* manager,
                                               const std::string& name, int layer,
                                               Scenes::Scene* scene, int restore);
    // "Object\Face\" + name + ".tsobj" on a face layer.
    static Objects::Character* CreateFaceCharacter(Objects::ObjectManager* manager,
                                                   const std::string& name, int layer,
                                                   Scenes::Scene* scene);
    // "Event\" + name under the texture folder over the layer's event pictures, which fade out.
    static void CreateEventImage(const std::string& name, int layer, Scenes::Scene* scene,
                                 Objects::ObjectManager* manager);

private:
    // Loads the character file under "Object\<folder>" and places it; null, logged, when the
    // file holds no character or the layer refuses it.
    static Objects::Character* LoadCharacter(Objects::ObjectManager* manager,
                                             const std::string& folder, const std::string& name,
                                             int layer, Scenes::Scene* scene, int restore);
    // Sends the layer's characters out and adds the new one, at once when restoring or
    // skipping, else with a cross-fade. False when the layer does not take it.
    static bool PlaceCharacter(int layer, Objects::Character& character,
                               Objects::ObjectManager& manager, Scenes::Scene* scene, int restore);
};

// Whether the scene is the play scene with its scenario skipping or jumping (modes 2 to 4):
// objects then appear at once.
bool IsSkipping(const Scenes::Scene* scene);

}  // namespace Scenario
