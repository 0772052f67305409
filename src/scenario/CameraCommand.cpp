/*
 * Runs the camera command on the play scene's movable camera: once the scene, the element and the
 * required "action" pass, it reads x, y, scale and speed, then starts one animated move, zoom or
 * reset.
 */
#include "scenario/CameraCommand.h"

#include "drawing/DirectXGraphics.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "camera";
// Registers this command under "camera" when the static object is initialised.
const CommandRegistration<CameraCommand> kRegistration(kKeyword);

}  // namespace

int CameraCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play || !element) return kPlaying;
    const std::string action = RequiredAttribute(element, "action", kKeyword);
    if (action.empty()) return kPlaying;
    const int x = ScanInt(element->GetAttribute("x"));
    const int y = ScanInt(element->GetAttribute("y"));
    const float scale = ScanFloat(element->GetAttribute("scale"));
    const std::string speedText = element->GetAttribute("speed");
    const int speed = ScanInt(speedText);
    // Only the presence of the speed text is checked, so an explicit "0" passes; "move" or "zoom"
    // without "speed" logs and leaves the camera alone.
    if (action != "reset" && speedText.empty()) {
        LogCommand(kKeyword, "speedの指定が必要です。");
        return kPlaying;
    }
    Drawing::MovableCamera& camera = play->m_movableCamera;
    if (action == "move") {
        const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
        const int width = graphics ? graphics->GetGameWidth() : 0;
        const int height = graphics ? graphics->GetGameHeight() : 0;
        // MoveTo gets the point minus half the game size; with a 1280×720 game, x=800, y=400 gives
        // MoveTo(160, 40, speed). Without graphics both halves are 0 and the point itself is
        // passed.
        camera.MoveTo(x - width / 2, y - height / 2, speed);
    } else if (action == "zoom") {
        camera.ZoomTo(scale, speed);
    } else if (action == "reset") {
        camera.ResetAnimated(speed);
    } else {
        // Tagged "<action>", not "<camera>".
        LogCommand("action", "不明なactionです。", action);
    }
    return kPlaying;
}

}  // namespace Scenario
