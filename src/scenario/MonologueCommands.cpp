/*
 * Registers "monologue" and "/monologue". The opener switches the play's current window name to
 * the monologue window and makes it visible. It sets this line as the page's line in the window
 * and the play data, and starts the window's opening state. The closer only starts the closing
 * state of whichever window is current. Both return kTextBoxWait after the change of state.
 */
#include "scenario/MonologueCommands.h"

#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "monologue";
constexpr const char* kEndKeyword = "/monologue";
const CommandRegistration<MonologueCommand> kRegistration(kKeyword);
const CommandRegistration<MonologueEndCommand> kEndRegistration(kEndKeyword);

}  // namespace

int MonologueCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play) return kPlaying;
    Objects::TextBox* box = FindTextBoxOrLog(*play, kWindowName, kKeyword);
    if (!box) return kPlaying;
    const int line = element ? element->line : 0;
    play->m_currentTextBoxName = kWindowName;
    box->m_visible = 1;
    box->m_line = line;
    // Set so that the letters that follow do not claim the page's line for themselves.
    box->m_pageLineSet = 1;
    box->ChangeState(Objects::TextBox::kOpening);
    if (Variable::PlayData* data = Variable::PlayData::GetInstance()) data->scriptLine = line;

    // Any value other than "off", an absent one included, keeps the backing part, and the same
    // flag turns the play's window on or off.
    const int background = element && element->GetAttribute("background") == "off" ? 0 : 1;
    box->SetMonologueBaseVisible(background);
    play->m_windowEnabled = background;
    return kTextBoxWait;
}

int MonologueEndCommand::Execute(Scenes::Scene* scene, const Element*) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kEndKeyword);
    if (!play) return kPlaying;
    Objects::TextBox* box = CurrentTextBoxOrLog(*play, kEndKeyword);
    if (!box) return kPlaying;
    box->ChangeState(Objects::TextBox::kClosing);
    return kTextBoxWait;
}

}  // namespace Scenario
