// The start-up chain ends on "TitleScene". Until the game has its title screen, the game
// executable (and only it: tests register their own scenes under that name) answers the name
// with the test start, which goes straight into the sample script. Remove this file when
// the title screen is registered.
#include "scenes/SceneRegistry.h"
#include "scenes/game/TestScene.h"

namespace Scenes {
namespace {

[[maybe_unused]] const bool kRegistered =
    RegisterSceneClass("TitleScene", [] { return std::make_unique<TestScene>(); });

}  // namespace
}  // namespace Scenes
