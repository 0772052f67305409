/*
 * Keeps command factories in the shared registry, then at initialisation builds one command per
 * keyword and looks commands up by keyword.
 */
#include "scenario/CommandManager.h"

namespace Scenario {

void CommandManager::RegisterCommand(std::string keyword, CommandFactory factory) {
    CommandRegistry::AppendRecord(std::move(keyword), factory);
}

void CommandManager::Initialize() {
    for (auto& [keyword, factory] : Utility::FirstOfEachName(CommandRegistry::TakeRecords()))
        if (!m_commands.contains(keyword))
            m_commands.emplace(keyword, factory ? factory() : nullptr);
}

ScriptCommand* CommandManager::GetCommand(const std::string& keyword) const {
    const auto found = m_commands.find(keyword);
    return found == m_commands.end() ? nullptr : found->second.get();
}

}  // namespace Scenario
