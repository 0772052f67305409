// Finds a label or a closing tag in a script by reading the file itself, line by line: the
// flow commands and the choices restart the scenario at the line after what it finds.
// Main thread only; it shares nothing with the script reader and its worker.
#pragma once

#include <string>

namespace Scenario {

class BlockSearcher {
public:
    virtual ~BlockSearcher() = default;

    // Looks from `fromLine` (0-based) for the first line holding an element named `tag`;
    // for the tag "block" its "name" must also equal `blockName`. Found: 1, and `outLine` is
    // the line after it. Not found: 0, and `outLine` is the number of lines read (the end
    // of the script). A script that cannot be opened, or an empty name: 0, `outLine` left
    // alone. Comments ("//" to the end of the line) are no part of a line.
    int Search(const std::string& scriptName, const std::string& blockName, int& outLine,
               const std::string& tag, int fromLine) const;
    // The end of a branch of nested conditions: from the first element named `from` on line
    // `fromLine` ("if" or "else"; from the next line when that line holds none), the first
    // "/if", or with `elseEnds` also "else", that belongs to the same "if", skipping whole
    // "if" ... "/if" blocks inside. Found: 1 and `outLine` the line after it; otherwise as
    // Search.
    int SearchBranchEnd(const std::string& scriptName, int fromLine, const std::string& from,
                        bool elseEnds, int& outLine) const;
    // Whether the true branch that ends at the first "else" on line `elseLine` holds an "if"
    // of its own, read from the start of the script. False when there is no such "else" or
    // the script cannot be opened.
    bool BranchHoldsCondition(const std::string& scriptName, int elseLine) const;
};

}  // namespace Scenario
