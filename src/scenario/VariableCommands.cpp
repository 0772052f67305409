/*
 * Runs the scenario commands registered as "value", "random" and "save". The first two find which
 * store owns the named variable, log and do nothing when none does, and write the result through
 * SetVariableValue. "save" hands the system variables the save database. Every path returns
 * kPlaying, so the scenario goes on in the same frame.
 */
#include "scenario/VariableCommands.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "debug/DebugManager.h"
#include "gamedata/AchievementManager.h"
#include "io/DataBaseManager.h"
#include "scenario/CommandManager.h"
#include "scenario/Element.h"
#include "scenario/ScriptVariables.h"
#include "scenario/TextCommandSupport.h"
#include "scenes/ScenarioScene.h"
#include "utility/Random.h"
#include "utility/TextConversion.h"
#include "variable/SystemVariableManager.h"

namespace Scenario {
namespace {

constexpr const char* kValue = "value";
constexpr const char* kRandom = "random";
const CommandRegistration<ValueCommand> kValueRegistration(kValue);
const CommandRegistration<RandomCommand> kRandomRegistration(kRandom);
const CommandRegistration<SaveCommand> kSaveRegistration("save");

// These two messages have a half-width colon and a space, unlike the other commands'.
void LogPlain(const char* utf8Line) { Debug::DebugManager::Log(Utility::Utf8ToString(utf8Line)); }

// True only for a non-empty run of ASCII digits, so "", "+" and "5a" all fail; the unsigned char
// parameter keeps std::isdigit defined for bytes above 0x7F.
bool IsDigits(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

// Runs in any scene. For example, with "+5" and a current value of 10, plus is 0 and minus is
// npos, so sign is 0, number is "5" and the stored value is 15. A plain "7" has no sign and
// replaces the value.
int ValueCommand::Execute(Scenes::Scene*, const Element* element) {
    if (!element) return kPlaying;
    const std::string name = RequiredAttribute(element, "name", kValue);
    if (name.empty()) return kPlaying;
    const std::string text = RequiredAttribute(element, "value", kValue);
    if (text.empty()) return kPlaying;
    const VariableOwner owner = FindVariableOwner(name);
    if (owner == VariableOwner::None) {
        LogCommand(kValue, "変数が見つかりません。", name);
        return kPlaying;
    }
    // Both signs are ASCII below 0x40, so they are never the second byte of a character.
    const std::size_t plus = text.find('+');
    const std::size_t minus = text.find('-');
    if (plus != std::string::npos && minus != std::string::npos) {
        Debug::DebugManager::Log("<value>" + Utility::Utf8ToString(": 符号に誤りがあります。") +
                                 "(" + name + ")\n");
        return kPlaying;
    }
    // Only one sign can be found by now, and npos is the largest size_t, so the minimum is the
    // position of the sign that was found, or npos when there is none.
    const std::size_t sign = std::min(plus, minus);
    const std::string number = sign == std::string::npos ? text : text.substr(sign + 1);
    // A value that is not a number, such as "abc" or a bare "-", is dropped without a log line.
    if (!IsDigits(number)) return kPlaying;
    // The text is digits only, so strtoll gives a non-negative number, which is then clamped to
    // the int range.
    const std::int64_t n = ClampToInt(std::strtoll(number.c_str(), nullptr, 10));
    // A variable with no stored value counts as 0 when adding or subtracting.
    const std::int64_t current = FindVariableValue(name).value_or(0);
    std::int64_t value = n;
    if (plus != std::string::npos)
        value = current + n;
    else if (minus != std::string::npos)
        value = current - n;
    // Only variables owned by the system store reach the achievement check, and it runs before the
    // new value is written.
    if (owner == VariableOwner::System)
        if (GameData::AchievementManager* achievements =
                GameData::AchievementManager::GetInstance())
            achievements->CheckBonusUnlock(name);
    // The value is clamped a second time because current ± n can leave the int range, for example
    // INT_MAX + 1.
    SetVariableValue(owner, name, ClampToInt(value));
    return kPlaying;
}

// Unlike "value", this command needs a play scene. The "value" attribute holds the name of the
// variable, not a number.
int RandomCommand::Execute(Scenes::Scene* scene, const Element* element) {
    if (!dynamic_cast<Scenes::ScenarioScene*>(scene) || !element) return kPlaying;
    const std::string name = element->GetAttribute("value");
    if (name.empty()) {
        LogPlain("<random>: valueの指定が必要です\n");
        return kPlaying;
    }
    const std::string upperText = element->GetAttribute("upper");
    if (upperText.empty()) {
        LogPlain("<random>: upperの指定が必要です\n");
        return kPlaying;
    }
    const VariableOwner owner = FindVariableOwner(name);
    if (owner == VariableOwner::None) {
        LogCommand(kRandom, "変数が見つかりません。", name);
        return kPlaying;
    }
    // An upper of 6 gives a number from 0 to 5. An upper of 0 or less is logged, and the variable
    // is set to 0.
    const int upper = ScanInt(upperText);
    int value = 0;
    // An empty range gives its lower bound rather than a division by zero.
    if (upper < 1)
        LogCommand(kRandom, "upperは1以上を指定してください。", std::to_string(upper));
    else
        value = Utility::RandomBelow(upper);
    SetVariableValue(owner, name, value);
    return kPlaying;
}

// Ignores the scene and the element. It does nothing when either singleton is missing.
int SaveCommand::Execute(Scenes::Scene*, const Element*) {
    Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    IO::DataBaseManager* databases = IO::DataBaseManager::GetInstance();
    if (system && databases) system->Save(databases->m_saveData);
    return kPlaying;
}

}  // namespace Scenario
