#include "scenario/BlockSearcher.h"

#include <vector>

#include "io/StdioFileMediator.h"
#include "scenario/Element.h"
#include "scenario/ElementParser.h"
#include "scenario/ScriptFile.h"

namespace Scenario {
namespace {

constexpr const char* kBlockTag = "block";

}  // namespace

int BlockSearcher::Search(const std::string& scriptName, const std::string& blockName, int& outLine,
                          const std::string& tag, int fromLine) const {
    if (scriptName.empty()) return 0;
    IO::StdioFileMediator file;
    if (!OpenScript(file, scriptName)) return 0;
    const ElementParser parser;
    std::vector<Element> elements;
    std::string line;
    int counter = 0;
    int found = 0;
    while (found == 0 && file.ReadString(line)) {
        if (counter < fromLine) {
            ++counter;
            continue;
        }
        // "/" is never a second byte, so a byte search finds only real comment marks.
        if (const std::size_t comment = line.find("//"); comment != std::string::npos)
            line.resize(comment);
        elements.clear();
        parser.ParseLine(line, elements);
        for (const Element& element : elements)
            if (element.name == tag &&
                (tag != kBlockTag || element.GetAttribute("name") == blockName))
                found = 1;
        ++counter;
    }
    file.Close();
    outLine = counter;
    return found;
}

}  // namespace Scenario
