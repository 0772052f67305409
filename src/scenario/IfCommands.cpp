/*
 * Registers "if", "else" and "/if" and carries out their branching. IfCommand splits a condition
 * into terms, puts variable values into each term, compares it, and folds the results left to
 * right. The result is stored on the conductor and in the play data together. A false result
 * restarts the conductor past the true branch through BlockSearcher and StartAt. An "else" that is
 * reached leaves for its "/if" unless the else branch is to run. Both "/if" and that leaving reset
 * the result to 0.
 */
#include "scenario/IfCommands.h"

#include <stdexcept>

#include "debug/DebugManager.h"
#include "scenario/BlockSearcher.h"
#include "scenario/CommandManager.h"
#include "scenario/Cp932.h"
#include "scenario/Element.h"
#include "scenario/ScriptVariables.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/ExpressionParser.h"
#include "utility/TextConversion.h"
#include "variable/PlayData.h"

namespace Scenario {
namespace {

constexpr const char* kIf = "if";
const CommandRegistration<IfCommand> kIfRegistration(kIf);
const CommandRegistration<ElseCommand> kElseRegistration("else");
const CommandRegistration<EndIfCommand> kEndIfRegistration("/if");

bool IsJoin(char c) { return c == '&' || c == '|'; }

// Keeps the conductor's result and the play data's copy equal; without a PlayData instance only
// the conductor changes.
void SetIfResult(ScenarioConductor& conductor, int result) {
    conductor.m_ifResult = result;
    if (Variable::PlayData* play = Variable::PlayData::GetInstance()) play->ifResult = result;
}

}  // namespace

// "a==1 && b<2|c" gives the terms a==1, b<2 and c with the joins And, Or. The inner skip loop
// drops the second '&' of a run. A leading join gives nothing. A trailing one leaves a join with
// no term after it, which EvaluateCondition never reads.
void IfCommand::SplitCondition(const std::string& condition, std::vector<std::string>& terms,
                               std::vector<Join>& joins) {
    const std::string_view text = condition;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && IsJoin(text[pos])) ++pos;
        if (pos >= text.size()) return;
        const std::size_t start = pos;
        while (pos < text.size() && !IsJoin(text[pos])) pos += CharLengthAt(text, pos);
        terms.emplace_back(Utility::TrimSpace(text.substr(start, pos - start)));
        if (pos >= text.size()) return;
        joins.push_back(text[pos] == '&' ? Join::And : Join::Or);
        ++pos;
    }
}

int IfCommand::EvaluateTerm(const std::string& term) {
    const Utility::ExpressionParser parser;
    std::string left;
    std::string op;
    std::string right;
    parser.Split(term, left, op, right);
    std::string rewritten = term;
    // The left side always becomes a number, 0 for an unknown name. The right side is replaced
    // only when it names a variable, so a literal stays as written: with flag at 3, "flag>=2" is
    // evaluated as "3>=2".
    ReplaceWord(rewritten, left, std::to_string(FindVariableValue(left).value_or(0)));
    if (const std::optional<int> rightValue = FindVariableValue(right))
        ReplaceWord(rewritten, right, std::to_string(*rightValue));
    return parser.Evaluate(rewritten) ? 1 : 0;
}

int IfCommand::EvaluateCondition(const std::string& condition) {
    std::vector<std::string> terms;
    std::vector<Join> joins;
    SplitCondition(condition, terms, joins);
    if (terms.empty()) return 0;
    int result = EvaluateTerm(terms[0]);
    for (std::size_t i = 1; i < terms.size(); ++i) {
        const int term = EvaluateTerm(terms[i]);
        // No precedence: "a | b & c" is (a or b) and c. Each term is evaluated even when the
        // result is already decided, so a later malformed term still throws.
        result = joins[i - 1] == Join::Or ? (result || term) : (result && term);
    }
    return result;
}

int IfCommand::Execute(Scenes::Scene* scene, const Element* element) {
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene);
    if (!play || !element) return kPlaying;
    const std::string condition = element->GetAttribute("condition");
    // An empty or missing condition neither sets nor clears the stored result and runs on into the
    // branch.
    if (condition.empty()) return kPlaying;
    ScenarioConductor& conductor = play->m_conductor;
    int result = 0;
    try {
        result = EvaluateCondition(condition);
    } catch (const std::invalid_argument&) {
        LogCommand(kIf, "条件式が正しくありません。", condition);
        return kPlaying;
    }
    SetIfResult(conductor, result);
    if (result != 0) return kPlaying;

    // Its own "else" or "/if": conditions nested inside are skipped whole.
    const std::string script = conductor.m_scenarioName;
    int line = 0;
    // When the search finds nothing the conductor is not moved, and the lines after the "if" run
    // as though the condition held.
    if (BlockSearcher().SearchBranchEnd(script, element->line, kIf, true, line) != 0)
        conductor.StartAt(script, line);
    return kPlaying;
}

int ElseCommand::Execute(Scenes::Scene* scene, const Element* element) {
    // Reached by running through the true branch. A condition nested in that branch has
    // replaced the result of this one (its "/if" resets it to 0), so then it leaves for its
    // "/if" whatever the result says.
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene);
    if (!play) return kPlaying;
    ScenarioConductor& conductor = play->m_conductor;
    const std::string script = conductor.m_scenarioName;
    const int line = element ? element->line : 0;
    // The else branch runs only when the result is 0 and BranchHoldsCondition reports false for
    // this line; every other case leaves for the "/if".
    if (conductor.m_ifResult == 0 && !BlockSearcher().BranchHoldsCondition(script, line))
        return kPlaying;
    int endLine = 0;
    if (BlockSearcher().SearchBranchEnd(script, line, "else", false, endLine) != 0) {
        conductor.StartAt(script, endLine);
        // The "/if" is passed over: its reset of both results happens here, so that a load
        // or a return from a screen takes the same result as the play goes on with.
        SetIfResult(conductor, 0);
    } else
        Debug::DebugManager::Log("</if> is not found.\n");
    return kPlaying;
}

int EndIfCommand::Execute(Scenes::Scene* scene, const Element*) {
    if (auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene)) SetIfResult(play->m_conductor, 0);
    return kPlaying;
}

}  // namespace Scenario
