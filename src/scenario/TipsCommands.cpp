/*
 * "tips" unlocks a glossary entry and stores its name in the current window, which makes
 * CurrentLetterColor switch the letters to the glossary colour. "/tips" clears the name again, so
 * later letters return to the window's own colour.
 */
#include "scenario/TipsCommands.h"

#include "gamedata/TipsManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "tips";
constexpr const char* kEndKeyword = "/tips";
const CommandRegistration<TipsCommand> kRegistration(kKeyword);
const CommandRegistration<TipsEndCommand> kEndRegistration(kEndKeyword);

}  // namespace

int TipsCommand::Execute(Scenes::Scene* scene, const Element* element) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play) return kPlaying;
    const std::string name = RequiredAttribute(element, "name", kKeyword);
    if (name.empty()) return kPlaying;
    // The entry is unlocked even when no current window exists, and the window is still marked
    // when there is no tips manager.
    if (GameData::TipsManager* tips = GameData::TipsManager::GetInstance()) tips->Unlock(name);
    if (Objects::TextBox* box = CurrentTextBoxOrLog(*play, kKeyword)) box->m_tipName = name;
    return kPlaying;
}

int TipsEndCommand::Execute(Scenes::Scene* scene, const Element*) {
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kEndKeyword);
    if (!play) return kPlaying;
    // The element is ignored; clearing an empty name changes nothing.
    if (Objects::TextBox* box = CurrentTextBoxOrLog(*play, kEndKeyword)) box->m_tipName.clear();
    return kPlaying;
}

}  // namespace Scenario
