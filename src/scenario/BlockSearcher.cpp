#include "scenario/BlockSearcher.h"

#include <vector>

#include "io/StdioFileMediator.h"
#include "scenario/Element.h"
#include "scenario/ElementParser.h"
#include "scenario/ScriptFile.h"

namespace Scenario {
namespace {

constexpr const char* kBlockTag = "block";

struct Walked {
    bool opened = false;
    bool found = false;
    int line = 0;  // after the line of the find, or the number of lines read
};

// Hands the elements of the script from line `fromLine` on, with their 0-based lines, to
// `visit` until it returns true.
template <typename Visit>
Walked Walk(const std::string& scriptName, int fromLine, Visit visit) {
    Walked walked;
    if (scriptName.empty()) return walked;
    IO::StdioFileMediator file;
    if (!OpenScript(file, scriptName)) return walked;
    walked.opened = true;
    const ElementParser parser;
    std::vector<Element> elements;
    std::string line;
    int counter = 0;
    while (!walked.found && file.ReadString(line)) {
        if (counter < fromLine) {
            ++counter;
            continue;
        }
        // "/" is never a second byte, so a byte search finds only real comment marks.
        if (const std::size_t comment = line.find("//"); comment != std::string::npos)
            line.resize(comment);
        elements.clear();
        parser.ParseLine(line, elements);
        for (const Element& element : elements) {
            if (visit(element, counter)) {
                walked.found = true;
                break;
            }
        }
        ++counter;
    }
    file.Close();
    walked.line = counter;
    return walked;
}

}  // namespace

int BlockSearcher::Search(const std::string& scriptName, const std::string& blockName, int& outLine,
                          const std::string& tag, int fromLine) const {
    const Walked walked = Walk(scriptName, fromLine, [&](const Element& element, int) {
        return element.name == tag &&
               (tag != kBlockTag || element.GetAttribute("name") == blockName);
    });
    if (!walked.opened) return 0;
    outLine = walked.line;
    return walked.found ? 1 : 0;
}

int BlockSearcher::SearchBranchEnd(const std::string& scriptName, int fromLine,
                                   const std::string& from, bool elseEnds, int& outLine) const {
    bool started = false;
    int depth = 0;  // of the "if" blocks opened since the start
    const Walked walked = Walk(scriptName, fromLine, [&](const Element& element, int line) {
        if (!started) {
            if (line == fromLine) {
                started = element.name == from;
                return false;
            }
            started = true;  // the line held no such element: everything after it counts
        }
        if (element.name == "if") {
            ++depth;
        } else if (element.name == "else" && elseEnds && depth == 0) {
            return true;
        } else if (element.name == "/if") {
            if (depth == 0) return true;
            --depth;
        }
        return false;
    });
    if (!walked.opened) return 0;
    outLine = walked.line;
    return walked.found ? 1 : 0;
}

bool BlockSearcher::BranchHoldsCondition(const std::string& scriptName, int elseLine) const {
    // Per open "if": whether its current branch has opened another "if".
    std::vector<bool> nested;
    bool holds = false;
    Walk(scriptName, 0, [&](const Element& element, int line) {
        if (element.name == "if") {
            if (!nested.empty()) nested.back() = true;
            nested.push_back(false);
        } else if (element.name == "else") {
            if (line == elseLine) {
                holds = !nested.empty() && nested.back();
                return true;
            }
            if (!nested.empty()) nested.back() = false;
        } else if (element.name == "/if" && !nested.empty()) {
            nested.pop_back();
        }
        return line > elseLine;
    });
    return holds;
}

}  // namespace Scenario
