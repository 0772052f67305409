// The commands that open a game screen over the play scene and hold the scenario until it
// returns: "characterselect", "ending" and "messageboard". Each ends a running jump first
// and, with the "selectstop" option on, stops auto and skip; each returns the scene wait
// (8), also when the screen class is missing, so that the scenario goes on at the next
// frame. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

// The choices collected so far are dropped, the select-item flag of the play data cleared
// and the current window emptied when the scenario goes on.
class CharacterSelectCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

// The credit roll; the choices collected so far are dropped.
class EndingCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

// "image" (required: a picture under the texture folder's "UI\", without ".png") and "se"
// (a sound played while it shows). When the modes are stopped, the message window is hidden
// at once as well.
class MessageBoardCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
