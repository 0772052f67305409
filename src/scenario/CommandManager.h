// The process-wide command registry: keyword to the one command object of that keyword.
//
// Command classes register a factory under their keyword during static initialisation
// (RegisterCommand, or a CommandRegistration object); Initialize takes the records once at
// start-up and calls each keyword's first factory; later registrations of a keyword are
// skipped and their factories never called. Keywords compare byte-wise and case-sensitively.
// Everything but registration runs on the main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "scenario/ScriptCommand.h"
#include "utility/NameRegistry.h"
#include "utility/Singleton.h"

namespace Scenario {

using CommandFactory = std::unique_ptr<ScriptCommand> (*)();
using CommandRegistry = Utility::NameRegistry<ScriptCommand, CommandFactory>;

class CommandManager : public Utility::Singleton<CommandManager> {
public:
    CommandManager() = default;
    ~CommandManager() override { Clear(); }

    static void RegisterCommand(std::string keyword, CommandFactory factory);

    // Fills the map from the registrations made so far; they are consumed, so a second call
    // finds none and leaves the map as it is.
    void Initialize();
    // Deletes every command.
    void Clear() { m_commands.clear(); }

    // The command of a keyword, or null: an element without a command is skipped.
    ScriptCommand* GetCommand(const std::string& keyword) const;
    std::size_t GetCount() const { return m_commands.size(); }

private:
    std::map<std::string, std::unique_ptr<ScriptCommand>> m_commands;
};

// Registers `Command` under a keyword when a static object of this type is initialised:
//     const Scenario::CommandRegistration<PBCommand> kRegistration("pb");
template <typename Command>
struct CommandRegistration {
    explicit CommandRegistration(std::string keyword) {
        CommandManager::RegisterCommand(std::move(keyword), []() -> std::unique_ptr<ScriptCommand> {
            return std::make_unique<Command>();
        });
    }
};

}  // namespace Scenario
