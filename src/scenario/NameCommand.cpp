/*
 * Runs a speaker line on the current window: the window is opened if needed, the speaker is shown
 * with the player's given name in place of "%name%", and the line becomes the page's line.
 * ReplacePlayerName does the replacement in a single pass from the left over the text.
 */
#include "scenario/NameCommand.h"

#include <string_view>

#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "name";
const CommandRegistration<NameCommand> kRegistration(kKeyword);

}  // namespace

int NameCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    // An element with no attributes has no "value", so it changes nothing.
    if (!play || !element || element->attributes.empty()) return kPlaying;
    Objects::TextBox* box = CurrentTextBoxOrLog(*play, kKeyword);
    if (!box) return kPlaying;
    if (box->m_state != Objects::TextBox::kShown && box->m_state != Objects::TextBox::kOpening)
        box->ChangeState(Objects::TextBox::kOpening);

    const std::string value = element->GetAttribute("value");
    Variable::PlayData* data = Variable::PlayData::GetInstance();
    box->SetName(ReplacePlayerName(value, data ? data->firstName : std::string()));
    // Only a value that is exactly the placeholder counts as the player speaking: "%name%さん" shows
    // the name but sets 0.
    box->m_playerSpeaks = value == kPlayerName ? 1 : 0;
    box->m_line = element->line;
    box->m_pageLineSet = 1;
    // Without play data the window still takes the line, but no script line is stored.
    if (data) data->scriptLine = element->line;
    return kPlaying;
}

std::string NameCommand::ReplacePlayerName(const std::string& text, const std::string& playerName) {
    const std::string_view word = kPlayerName;
    std::string result;
    std::string_view rest = text;
    // FindText matches on character boundaries only, and what is left always starts on one.
    for (std::size_t found = Utility::FindText(rest, word); found != std::string_view::npos;
         found = Utility::FindText(rest, word)) {
        // For "%name%と%name%" with the name "A": found is 0, so "" then "A" are appended and the
        // rest becomes "と%name%"; the next match gives "AとA", and the empty rest adds nothing.
        result.append(rest.substr(0, found));
        result += playerName;
        rest.remove_prefix(found + word.size());
    }
    result.append(rest);
    return result;
}

}  // namespace Scenario
