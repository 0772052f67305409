/*
 * Registers the five choice commands. "select" drops earlier items and ends the jump and modes,
 * each "case" appends one item, and "/select" enters the select wait only when an item was
 * collected. "selectitem" and "/selectitem" bracket an item choice's set-up. The opening sets the
 * select-item flag on the conductor and the play data. The closing ends a jump there, disables the
 * jump button, frees the window's input and clears only the conductor's flag.
 */
#include "scenario/SelectCommands.h"

#include "controls/Button.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"
#include "variable/Preference.h"

namespace Scenario {
namespace {

const CommandRegistration<SelectCommand> kSelectRegistration("select");
const CommandRegistration<CaseCommand> kCaseRegistration("case");
const CommandRegistration<SelectEndCommand> kSelectEndRegistration("/select");
const CommandRegistration<SelectItemCommand> kSelectItemRegistration("selectitem");
const CommandRegistration<SelectItemEndCommand> kSelectItemEndRegistration("/selectitem");

// A scene that is not the play scene makes each command return kPlaying with no effect.
Scenes::ScenarioScene* PlayScene(Scenes::Scene* scene) {
    return dynamic_cast<Scenes::ScenarioScene*>(scene);
}

// The commands that end a jump set the normal mode themselves.
void EndJumpWhenJumping(Scenes::ScenarioScene& play) {
    if (play.m_conductor.m_mode != ScenarioConductor::kJump) return;
    play.EndJump();
    play.m_conductor.m_mode = ScenarioConductor::kNormal;
}

}  // namespace

bool EndJumpAndStopModes(Scenes::ScenarioScene& play) {
    ScenarioConductor& conductor = play.m_conductor;
    // The mode is read before EndJumpWhenJumping resets it, because afterwards it would never read
    // as jump.
    const bool jumping = conductor.m_mode == ScenarioConductor::kJump;
    EndJumpWhenJumping(play);
    const Variable::Preference* preference = Variable::Preference::GetInstance();
    // With no jump and selectstop off or unknown, it returns false and leaves auto and skip
    // running.
    if (!jumping && (!preference || preference->selectstop == 0)) return false;
    conductor.m_mode = ScenarioConductor::kNormal;
    if (Objects::TextBox* box = play.GetCurrentTextBox()) {
        box->ResetAutoButton();
        box->ResetSkipButton();
    }
    return true;
}

int SelectCommand::Execute(Scenes::Scene* scene, const Element*) {
    Scenes::ScenarioScene* play = PlayScene(scene);
    if (!play) return kPlaying;
    // Items from an earlier choice are dropped, so cases gather only for this select.
    play->ClearCaseItems();
    EndJumpAndStopModes(*play);
    return kPlaying;
}

int CaseCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = PlayScene(scene);
    if (!play || !element) return kPlaying;
    Scenes::ScenarioScene::CaseItem item;
    item.value = element->GetAttribute("value");
    item.block = element->GetAttribute("block");
    // A case that lacks value or block is dropped without a log line.
    if (item.value.empty() || item.block.empty()) return kPlaying;
    item.name = element->GetAttribute("name");
    item.point = ScanInt(element->GetAttribute("point"));
    item.argument = element->GetAttribute("argument");
    // Only the exact text "false" disables the item; any other value, or none, enables it.
    item.enabled = element->GetAttribute("enabled") == "false" ? 0 : 1;
    play->m_caseItems.push_back(std::move(item));
    return kPlaying;
}

int SelectEndCommand::Execute(Scenes::Scene* scene, const Element*) {
    Scenes::ScenarioScene* play = PlayScene(scene);
    // "/select" with no collected cases does not wait.
    if (!play || play->m_caseItems.empty()) return kPlaying;
    play->m_conductor.m_selectStyle = ScenarioConductor::kDefaultSelectStyle;
    return kSelect;
}

int SelectItemCommand::Execute(Scenes::Scene* scene, const Element*) {
    Scenes::ScenarioScene* play = PlayScene(scene);
    if (!play) return kPlaying;
    play->m_conductor.m_inSelectItem = 1;
    if (Variable::PlayData* data = Variable::PlayData::GetInstance()) data->inSelectItem = 1;
    return kPlaying;
}

int SelectItemEndCommand::Execute(Scenes::Scene* scene, const Element*) {
    Scenes::ScenarioScene* play = PlayScene(scene);
    if (!play) return kPlaying;
    // The jump stops here, at the end of the set-up of the choice that follows.
    EndJumpWhenJumping(*play);
    // The scene wait's Exit sets this back to 0.
    if (Variable::PlayData* data = Variable::PlayData::GetInstance()) data->jumpOff = 1;
    Objects::TextBox* box = play->GetCurrentTextBox();
    if (box)
        if (Controls::Button* jump = box->FindButton(Scenes::ScenarioScene::kJumpButton))
            jump->m_enabled = 0;
    // The play data keeps its flag until the choice is made: the page under it stays.
    play->m_conductor.m_inSelectItem = 0;
    // Zero m_inputHeld lets InputBox pass input to the window again.
    if (box) box->m_inputHeld = 0;
    return kPlaying;
}

}  // namespace Scenario
