#include "scenario/ColorCommands.h"

#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "color";
constexpr const char* kEndKeyword = "/color";
const CommandRegistration<ColorCommand> kRegistration(kKeyword);
const CommandRegistration<ColorEndCommand> kEndRegistration(kEndKeyword);

}  // namespace

int ColorCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play || !element) return kPlaying;
    const std::string value = RequiredAttribute(element, "value", kKeyword);
    if (value.empty()) return kPlaying;
    if (Objects::TextBox* box = CurrentTextBoxOrLog(*play, kKeyword))
        box->m_message.PushColor(ScanColor(value));
    return kPlaying;
}

int ColorEndCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kEndKeyword);
    if (!play || !element) return kPlaying;
    Objects::TextBox* box = CurrentTextBoxOrLog(*play, kEndKeyword);
    if (!box) return kPlaying;
    // A stray "/color" keeps the window's own colour, which its definition pushed first: a
    // dark text on a light window must not turn into the white of the empty stack.
    const std::size_t ownColors = box->GetDefinition() ? 2 : 1;
    if (box->m_message.GetColorCount() > ownColors) box->m_message.PopColor();
    return kPlaying;
}

}  // namespace Scenario
