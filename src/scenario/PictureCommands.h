// The picture commands: "picture" shows a free picture at a point of a layer, and
// "eventgraphicend" takes the event pictures and their click window off the stage. Main
// thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class PictureCommand : public ScriptCommand {
public:
    // "name" (under the texture folder's "Event\"), "x", "y" and "position" are required;
    // the picture fades in in every mode. A position that is no layer shows nothing.
    // Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class EventGraphicEndCommand : public ScriptCommand {
public:
    // The click window is hidden, the event picture forgotten by the scene and the play
    // data, the lower event layer emptied at once and the upper one faded out. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
