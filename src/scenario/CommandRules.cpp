/*
 * Holds the per-keyword table of the play modes in which a command acts and whether it accepts a
 * delay, and answers lookups on it. FindCommandRule binary-searches the table; CommandActs and
 * AcceptsTime both go through it.
 */
#include "scenario/CommandRules.h"

#include <algorithm>

namespace Scenario {
namespace {

using enum ModeRule;

// Each entry gives keyword, mode rule and the delayable flag. The entries must stay in ascending
// byte order ("/" sorts before letters) or lower_bound misses keywords.
constexpr CommandRule kRules[] = {
    {"/color", Plain, false},
    {"/font", Always, false},
    {"/if", Always, false},
    {"/monologue", NotJump, false},
    {"/ruby", NotJump, false},
    {"/select", Always, false},
    {"/selectitem", Always, false},
    {"/tips", Always, false},
    {"accessory", SetUp, true},
    {"animation", SetUp, true},
    {"asksave", Always, false},
    {"bgm", SetUp, true},
    {"camera", Plain, true},
    {"case", Always, false},
    {"characterselect", Always, false},
    {"checktavi", Always, false},
    {"cheekchange", SetUp, true},
    {"clear", SetUp, true},
    {"color", Plain, false},
    {"effect", SetUp, true},
    {"else", Always, false},
    {"ending", Always, false},
    {"eventgraphic", SetUp, false},
    {"eventgraphicend", Always, false},
    {"facechange", SetUp, true},
    {"font", NotJump, false},
    {"if", Always, false},
    {"jump", Always, false},
    {"letter", NotJump, false},
    {"messageboard", Always, false},
    {"monologue", NotJump, false},
    {"move", SetUp, true},
    {"movie", NotJump, false},
    {"name", NotJump, false},
    {"objectcolor", SetUp, true},
    {"pb", NotJump, false},
    {"picture", Always, false},
    {"place", NormalOrAuto, false},
    {"random", Always, false},
    {"ruby", NotJump, false},
    {"save", Always, false},
    {"scenarioend", Always, false},
    {"se", SetUp, true},
    {"select", Always, false},
    {"selectitem", Always, false},
    {"set", SetUp, true},
    {"test", Always, false},
    {"textbox", SetUp, false},
    {"textboxtype", Always, false},
    {"tips", NotJump, false},
    {"value", Always, false},
    {"voice", SetUp, false},
    {"volume", Always, false},
    {"wait", Plain, false},
};

}  // namespace

std::span<const CommandRule> GetCommandRules() { return kRules; }

const CommandRule* FindCommandRule(std::string_view keyword) {
    const auto found = std::lower_bound(
        std::begin(kRules), std::end(kRules), keyword,
        [](const CommandRule& rule, std::string_view key) { return rule.keyword < key; });
    // lower_bound stops at the first keyword not below the key; "colour" lands on "effect", and
    // the equality test then gives null.
    return found != std::end(kRules) && found->keyword == keyword ? &*found : nullptr;
}

bool ActsInMode(ModeRule rule, int mode, bool inSelectItem) {
    switch (rule) {
        case SetUp:
            // Outside a select-item block the command acts unless jumping; inside one it acts only
            // while jumping, so normal play inside such a block skips it.
            return (mode == kJump) == inSelectItem;
        case Plain:
            // Acts only when not jumping and not inside a select-item block.
            return mode != kJump && !inSelectItem;
        case NotJump:
            return mode != kJump;
        case NormalOrAuto:
            return (mode == kNormal || mode == kAuto) && !inSelectItem;
        case Always:
            break;
    }
    // Always, and any value outside the enum, acts.
    return true;
}

bool CommandActs(std::string_view keyword, int mode, bool inSelectItem) {
    const CommandRule* rule = FindCommandRule(keyword);
    // A keyword absent from the table acts in every mode.
    return !rule || ActsInMode(rule->rule, mode, inSelectItem);
}

bool AcceptsTime(std::string_view keyword) {
    const CommandRule* rule = FindCommandRule(keyword);
    // An absent keyword accepts no delay.
    return rule && rule->delayable;
}

bool OpensPage(std::string_view name) {
    // Only these three element names open a page.
    return name == "name" || name == "monologue" || name == "textboxtype";
}

}  // namespace Scenario
