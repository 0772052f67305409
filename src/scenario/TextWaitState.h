// State 5, the page break: waits for the player to read the page. The first click while the
// letters still appear shows them all, the second ends the page; a click on a message-window
// button does neither. Auto mode ends the page once its text is shown, its voice has ended
// and a delay per letter has passed. Skipping ends the page at once, except that skipping
// read text stops on a page not yet read, which then plays its voice and waits as usual.
// Without a current window there is no page to wait for: the script goes on.
#pragma once

#include "scenario/ScenarioState.h"

namespace Scenario {

class TextWaitState : public AdvanceWaitState {
public:
    int Update(Scenes::ScenarioScene& scene) override;
    int UpdateAuto(Scenes::ScenarioScene& scene) override;
    int UpdateSkip(Scenes::ScenarioScene& scene) override;

private:
    // The skip stops on an unread page: normal mode, and the page's voice plays now.
    static void StopSkipping(Scenes::ScenarioScene& scene, Objects::TextBox& box);
};

}  // namespace Scenario
