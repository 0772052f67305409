// The rules every script command shares, as data: in which play modes and inside or outside
// a select-item block a keyword acts, and which keywords the executor delays by their "time"
// attribute. A command that does not act returns 1 (playing) whatever its usual wait code.
#pragma once

#include <span>
#include <string_view>

namespace Scenario {

// The conductor's play modes.
enum PlayMode : int {
    kNormal = 0,
    kAuto = 1,
    kSkipRead = 2,  // skip read text
    kSkipAll = 3,
    kJump = 4,  // run to the next choice without showing
};

enum class ModeRule {
    // Scenery: acts in jump mode only inside a select-item block and otherwise only outside
    // one, so a jump rebuilds just the scene that the choice is shown on.
    SetUp,
    Plain,         // outside select-item blocks and not in jump mode
    NotJump,       // in every mode but jump
    Always,        // in every mode
    NormalOrAuto,  // modes 0 and 1, outside select-item blocks
};

struct CommandRule {
    std::string_view keyword;
    ModeRule rule;
    bool delayable;  // the executor runs it "time" milliseconds later
};

// The registered keywords in byte order of the keyword.
std::span<const CommandRule> GetCommandRules();
// The rule of a keyword, or null for a name that is no command ("block", "If").
const CommandRule* FindCommandRule(std::string_view keyword);

bool ActsInMode(ModeRule rule, int mode, bool inSelectItem);
// Whether the keyword's command acts; a keyword without a rule always acts.
bool CommandActs(std::string_view keyword, int mode, bool inSelectItem);
bool AcceptsTime(std::string_view keyword);
// Whether an element of this name opens a page of its own (a speaker, "monologue" or
// "textboxtype"): its line is where the page resumes. A page that none of them opened begins
// at its first letter.
bool OpensPage(std::string_view name);

}  // namespace Scenario
