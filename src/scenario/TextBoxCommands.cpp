#include "scenario/TextBoxCommands.h"

#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "textbox";
constexpr const char* kTypeKeyword = "textboxtype";
const CommandRegistration<TextBoxCommand> kRegistration(kKeyword);
const CommandRegistration<TextBoxTypeCommand> kTypeRegistration(kTypeKeyword);

int Show(Scenes::ScenarioScene& play) {
    // From a monologue window the text goes back to the dialogue window.
    if (Utility::FindText(play.m_currentTextBoxName, "monologue") != std::string::npos &&
        FindTextBoxOrLog(play, Scenes::ScenarioScene::kDefaultTextBoxName, kKeyword))
        play.m_currentTextBoxName = Scenes::ScenarioScene::kDefaultTextBoxName;
    Objects::TextBox& box = *play.GetCurrentTextBox();
    play.m_windowEnabled = 1;
    if (box.m_state == Objects::TextBox::kShown || box.m_state == Objects::TextBox::kOpening)
        return kPlaying;
    box.ChangeState(Objects::TextBox::kOpening);
    return kTextBoxWait;
}

int Hide(Scenes::ScenarioScene& play, Objects::TextBox& box) {
    play.m_windowEnabled = 0;
    if (box.m_state == Objects::TextBox::kHiddenHeld) {
        box.ChangeState(Objects::TextBox::kHiddenHeld);
        return kPlaying;
    }
    if (box.m_state == Objects::TextBox::kHidden || box.m_state == Objects::TextBox::kClosing)
        return kPlaying;
    box.ChangeState(Objects::TextBox::kClosing);
    // Closed by the script: the player may not reopen it until the script does.
    box.m_inputHeld = 1;
    return kTextBoxWait;
}

}  // namespace

int TextBoxCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play) return kPlaying;
    Objects::TextBox* box = CurrentTextBoxOrLog(*play, kKeyword);
    if (!box) return kPlaying;
    const bool show = !element || element->GetAttribute("visible") != "off";
    return show ? Show(*play) : Hide(*play, *box);
}

int TextBoxTypeCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kTypeKeyword);
    if (!play || !element) return kPlaying;
    const std::string type = RequiredAttribute(element, "type", kTypeKeyword);
    if (type.empty()) return kPlaying;
    const auto found = play->m_textBoxes.find(type);
    if (found == play->m_textBoxes.end() || !found->second) {
        LogCommand(kTypeKeyword, "存在しないtypeが指定されました。", type);
        return kPlaying;
    }
    play->m_currentTextBoxName = type;
    // The script shows this window: the player may hide it and show it again, as after
    // "textbox" (a window it hid otherwise came back only with the next speaker's page).
    play->m_windowEnabled = 1;
    found->second->m_line = element->line;
    // A page of this window resumes here, so that the window opens again for it. Not while
    // jumping: the jump keeps no resume point, and a save at the choice it stops at resumes
    // where the jump began, before the commands it ran.
    if (play->m_conductor.m_mode != ScenarioConductor::kJump) {
        found->second->m_pageLineSet = 1;
        if (Variable::PlayData* data = Variable::PlayData::GetInstance())
            data->scriptLine = element->line;
    }
    found->second->ChangeState(Objects::TextBox::kOpening);
    return kTextBoxWait;
}

}  // namespace Scenario
