// The letter command: one character of script text onto the current message window. Script
// authors never write it: the line parser makes one "letter" element for every character of
// text and one "\n" at the end of each text line. Main thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Scenario {

class LetterCommand : public ScriptCommand {
public:
    // Nothing while jumping: a jump leaves the windows empty. A line feed starts a new line;
    // inside a ruby run the character waits for "/ruby"; otherwise it is added in the
    // current colour (the glossary colour inside a tips run, where it also becomes part of
    // the word's link). Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

private:
    // A page of letters without a window gives one debug line, not one per letter; cleared
    // once a window is found again. Diagnostics only: the command's behaviour keeps no state.
    bool m_missingWindowLogged = false;
};

}  // namespace Scenario
