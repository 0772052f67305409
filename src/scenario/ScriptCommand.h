// Base of every script command: one shared object per keyword, keeping no state between
// calls. Execute runs on the main thread and returns the id of the wait state that follows.
#pragma once

namespace Scenes {
class Scene;
}

namespace Scenario {

class Element;

// What a command's result selects; the conductor's state ids are the same numbers.
enum WaitCode : int {
    kWaitNone = 0,     // the conductor idles: "scenarioend", "test"
    kPlaying = 1,      // the next element runs in the same step
    kKeyWait = 2,      // "wait" with key "true"
    kTimeWait = 3,     // "wait" with a time
    kSelect = 4,       // "/select" with choice items
    kTextWait = 5,     // "pb"
    kTextBoxWait = 6,  // a message window opens or closes
    kEffectWait = 7,   // "effect" started a transition
    kSceneWait = 8,    // a scene was pushed over the play scene
};

class ScriptCommand {
public:
    virtual ~ScriptCommand() = default;

    // `scene` is the scene the scenario runs on (the play scene in practice); `element` may
    // be null. A command never throws and never stops the scenario on bad input: it logs one
    // line beginning with its tag and returns its normal result.
    virtual int Execute(Scenes::Scene* scene, const Element* element) = 0;
};

}  // namespace Scenario
