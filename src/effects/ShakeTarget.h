// How the shakes and floating find the object they move and make sure it is still there.
// Targets are held as plain pointers that are only ever compared until a presence test has
// found them in a layer again, so an object deleted meanwhile is never touched.
#pragma once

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

// Pointer comparisons only: whether the object stands in that layer / in any layer.
bool IsInLayer(const Objects::ObjectManager* objects, int layer, const Objects::Object* object);
bool IsInScene(const Objects::ObjectManager* objects, const Objects::Object* object);

// Backgrounds and event pictures rest at 0,0; other objects where they were.
void PutBackToRest(Objects::Object& target, int savedX, int savedY);

}  // namespace Effects
