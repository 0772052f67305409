/*
 * Handles the "font" command, which sets the current text box's font key from "name" and "size",
 * and the "/font" command, which puts back the font given by that box's definition. Both need the
 * acting play scene and a current text box, and both always return 1. A missing name or size is
 * logged and leaves the font as it was.
 */
#include "scenario/FontCommands.h"

#include "debug/DebugManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "font";
constexpr const char* kEndKeyword = "/font";
const CommandRegistration<FontCommand> kRegistration(kKeyword);
const CommandRegistration<FontEndCommand> kEndRegistration(kEndKeyword);

}  // namespace

int FontCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play || !element) return kPlaying;
    // An empty name ends the command with no change.
    const std::string name = RequiredAttribute(element, "name", kKeyword);
    if (name.empty()) return kPlaying;
    const std::string size = element->GetAttribute("size");
    if (size.empty()) {
        Debug::DebugManager::Log(Utility::Utf8ToString("<font>:sizeの指定が必要です。\n"));
        return kPlaying;
    }
    if (Objects::TextBox* box = CurrentTextBoxOrLog(*play, kKeyword))
        box->m_message.m_fontKey = Objects::MakeFontKey(name, ScanInt(size));
    return kPlaying;
}

int FontEndCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kEndKeyword);
    if (!play || !element) return kPlaying;
    // The window applied its definition's font, so that is the font to restore.
    Objects::TextBox* box = CurrentTextBoxOrLog(*play, kEndKeyword);
    // Without a box or a definition, "/font" leaves the current font as it is.
    const auto* definition = box ? box->GetDefinition() : nullptr;
    if (definition)
        box->m_message.m_fontKey =
            Objects::MakeFontKey(definition->font.Name, definition->font.size);
    return kPlaying;
}

}  // namespace Scenario
