// How the shakes and floating find the object they move and make sure it is still there.
// Targets are held by their serial (Objects::Object::GetSerial) and found again in the layers
// before every use, so an object deleted meanwhile is never touched, nor a new one made at
// its address.
#pragma once

#include <cstdint>
#include <string>

namespace Objects {
class Object;
class ObjectManager;
}  // namespace Objects

namespace Effects {

struct ShakeTargetRule {
    bool last = false;        // the last match of the layer instead of the first
    bool eventImages = true;  // event pictures count as well as characters and boards
};

// In the layer: a character that is not leaving, a board (backgrounds included) or, by the
// rule, an event picture; without one (or outside the layers), the character named `name`
// anywhere in the manager. Null when neither.
Objects::Object* FindShakeTarget(const Objects::ObjectManager* objects, int layer,
                                 const std::string& name, ShakeTargetRule rule = {});

// The object of that serial while it stands in that layer / in any layer; null once it has
// gone, and without a manager.
Objects::Object* FindInLayer(const Objects::ObjectManager* objects, int layer,
                             std::uint64_t serial);
Objects::Object* FindInScene(const Objects::ObjectManager* objects, std::uint64_t serial);

// Backgrounds rest at 0,0; other objects, event pictures included, where they were.
void PutBackToRest(Objects::Object& target, int savedX, int savedY);

}  // namespace Effects
