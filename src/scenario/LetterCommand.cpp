#include "scenario/LetterCommand.h"

#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "letter";
const CommandRegistration<LetterCommand> kRegistration(kKeyword);

}  // namespace

int LetterCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play || !element || element->attributes.empty()) return kPlaying;
    const std::string value = element->GetAttribute("value");
    if (value.empty() || value == "\r") return kPlaying;
    Objects::TextBox* box = play->GetCurrentTextBox();
    if (!box) {
        if (!m_missingWindowLogged)
            LogCommand(kKeyword, "メッセージウィンドウがありません。", play->m_currentTextBoxName);
        m_missingWindowLogged = true;
        return kPlaying;
    }
    m_missingWindowLogged = false;
    if (box->m_pageLineSet == 0) {
        // A page that no speaker line opened begins at its first letter: a save or a backlog
        // entry made on it resumes there. Its read mark stays the line that opened the page
        // before it, as only opening lines have marks.
        box->m_pageLineSet = 1;
        if (Variable::PlayData* data = Variable::PlayData::GetInstance())
            data->scriptLine = element->line;
    }

    Objects::DecorativeText& message = box->m_message;
    if (value == "\n") {
        message.NewLine();
        message.m_text += "<br>";
        return kPlaying;
    }
    if (message.m_rubyOpen != 0) {
        // "/ruby" adds the base letters and sets the reading over them.
        if (Objects::Ruby* ruby = message.GetLastRuby()) {
            ruby->m_baseLetters.push_back(value);
            return kPlaying;
        }
    }
    message.SetSoundName("");
    AddMessageLetter(*box, value, CurrentLetterColor(*box));
    if (!box->m_tipName.empty())
        box->AddTipLinkAt(static_cast<int>(message.GetLetters().size()) - 1);
    return kPlaying;
}

}  // namespace Scenario
