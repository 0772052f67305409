// Scene classes register a factory under their class name during static initialisation;
// the scene manager takes the records once at start-up (the first registration of a name
// wins) and makes scenes by class name from then on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "utility/NameRegistry.h"

namespace Scenes {

class Scene;
using SceneFactory = std::function<std::unique_ptr<Scene>()>;
struct SceneRegistryKind;
using SceneRegistry = Utility::NameRegistry<SceneRegistryKind, SceneFactory>;

// Registers a scene class; for static initialisers.
inline bool RegisterSceneClass(std::string className, SceneFactory factory) {
    SceneRegistry::AppendRecord(std::move(className), std::move(factory));
    return true;
}

}  // namespace Scenes
