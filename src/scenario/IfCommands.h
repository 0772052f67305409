// Conditions: "if" condition="..." runs the lines after it when the condition holds and
// otherwise goes on after the next "else" or "/if"; "else" ends the true branch by going on
// after the next "/if"; "/if" forgets the result. Blocks do not nest: the first "else" and
// the first "/if" after the "if" are taken. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "scenario/ScriptCommand.h"

namespace Scenario {

class IfCommand : public ScriptCommand {
public:
    enum class Join { And, Or };

    int Execute(Scenes::Scene* scene, const Element* element) override;

    // Cuts the condition at "&" and "|" (whole CP932 characters only) into trimmed terms
    // and the joins between them; a run such as "&&" joins by its first character.
    static void SplitCondition(const std::string& condition, std::vector<std::string>& terms,
                               std::vector<Join>& joins);
    // "left op right": the left side reads the play or system variable of that name, or 0;
    // every occurrence of the left text is replaced by its value, then, when the right side
    // names a variable, every occurrence of the right text by that value. 1 when it holds.
    // Throws std::invalid_argument for a term without a comparison.
    static int EvaluateTerm(const std::string& term);
    // Every term, left to right, joined without precedence; 0 without terms.
    static int EvaluateCondition(const std::string& condition);
};

class ElseCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

class EndIfCommand : public ScriptCommand {
public:
    int Execute(Scenes::Scene* scene, const Element* element) override;
};

}  // namespace Scenario
