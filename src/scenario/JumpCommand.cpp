/*
 * Registers "jump", which resolves a target script and an optional block label, restarts the
 * conductor there, and records the line both in the play data and as the scene's resume point. A
 * rejected file name, a missing script or label, or a failed restart stops the conductor in place
 * and returns the no-wait state instead of going on playing.
 */
#include "scenario/JumpCommand.h"

#include "io/StdioFileMediator.h"
#include "scenario/BlockSearcher.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/ScriptFile.h"
#include "scenario/StageCommandSupport.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kJump = "jump";
const CommandRegistration<JumpCommand> kRegistration(kJump);

// The open on a local file mediator is the whole test of existence; nothing is read.
bool ScriptExists(const std::string& scriptName) {
    IO::StdioFileMediator file;
    return OpenScript(file, scriptName);
}

}  // namespace

int JumpCommand::Execute(Scenes::Scene* scene, const Element* element) {
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene);
    if (!play) return kPlaying;
    ScenarioConductor& conductor = play->m_conductor;
    const std::string file = element ? element->GetAttribute("file") : std::string();
    const std::string block = element ? element->GetAttribute("block") : std::string();
    // An empty "file" attribute means the script now playing.
    const std::string script = file.empty() ? conductor.m_scenarioName : file;
    // A script outside the scenario folder is no target: the play stops here, as at one that
    // is missing.
    if (!file.empty() && !IsAcceptedFileName(kJump, file)) {
        conductor.StopWhereItIs();
        return kWaitNone;
    }
    int line = 0;
    // Without a block the line stays 0, the start of the script; with one, Search fills in the
    // label's line.
    const bool found = block.empty() ? ScriptExists(script)
                                     : BlockSearcher().Search(script, block, line, "block", 0) != 0;
    if (!found || !conductor.StartAt(script, line)) {
        LogCommand(kJump, "ジャンプ先が見つかりません。", script + " " + block);
        conductor.StopWhereItIs();
        return kWaitNone;
    }
    // Recorded only after StartAt has succeeded, so a failed jump leaves the saved position where
    // it was.
    if (Variable::PlayData* data = Variable::PlayData::GetInstance()) data->scriptLine = line;
    if (conductor.m_scene) conductor.m_scene->RecordResumePoint(line);
    return kPlaying;
}

}  // namespace Scenario
