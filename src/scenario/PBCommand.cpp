#include "scenario/PBCommand.h"

#include "objects/TextBox.h"
#include "platform/clock.h"
#include "scenario/CommandManager.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kKeyword = "pb";
const CommandRegistration<PBCommand> kRegistration(kKeyword);

}  // namespace

int PBCommand::Execute(Scenes::Scene* scene, const Element*) {
    if (!dynamic_cast<Scenes::ScenarioScene*>(scene)) return kTextWait;
    Scenes::ScenarioScene* play = ActingPlayScene(scene, kKeyword);
    if (!play) return kPlaying;
    // Commands run on the main thread only, so the history line is never written by the
    // read-ahead worker that queued this element.
    if (Objects::TextBox* box = CurrentTextBoxOrLog(*play, kKeyword)) box->RecordHistory();
    ScenarioConductor& conductor = play->m_conductor;
    conductor.m_waitStart = Platform::GetMilliseconds();
    // Inside a select-item block the page stays on screen under the choice until it is made.
    const Variable::PlayData* data = Variable::PlayData::GetInstance();
    if (!data || data->inSelectItem == 0) conductor.m_clearPending = 1;
    return kTextWait;
}

}  // namespace Scenario
