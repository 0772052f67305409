// "ruby" and "/ruby": a reading (furigana) over the letters between them. "ruby" opens the
// reading on the current message window; the letter command then collects the base letters
// on it; "/ruby" adds them to the message and sets the reading centred above them. Main
// thread only.
#pragma once

#include "scenario/ScriptCommand.h"

namespace Objects {
class TextBox;
}

namespace Scenario {

class RubyCommand : public ScriptCommand {
public:
    // Opens a ruby reading "value" over the letters that follow; a run still open is laid
    // out first, so that its letters are not lost. Nothing for an empty reading or while
    // jumping. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class RubyEndCommand : public ScriptCommand {
public:
    // Nothing while jumping. Returns 1.
    int Execute(Scenes::Scene* scene, const Element* element) override;

    // Closes the window's open ruby run: the base letters go into the message (each one
    // part of the open glossary link), the reading is written in the message's face at
    // size 12 and placed its own height above the run, centred on it (in vertical writing
    // beside the column). Nothing when the message holds no ruby that waits for its layout.
    static void LayOut(Objects::TextBox& box);
};

}  // namespace Scenario
