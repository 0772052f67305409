/*
 * Keeps the registered pictures for each event name and turns a shown "<event>.png" into a seen
 * mark in the system variable that has the event's name.
 */
#include "gamedata/EventGraphicManager.h"

#include "variable/SystemVariableManager.h"

namespace GameData {

void EventGraphicManager::Register(const std::string& eventName, std::unique_ptr<Entry> entry) {
    m_events[eventName].push_back(std::move(entry));
}

void EventGraphicManager::MarkSeen(const std::string& imageName) {
    constexpr std::string_view kExtension = ".png";
    // A name of four characters or fewer, such as ".png" alone, has no event part and is ignored;
    // the extension match is case-sensitive.
    if (imageName.size() <= kExtension.size() || !imageName.ends_with(kExtension)) return;
    const std::string eventName = imageName.substr(0, imageName.size() - kExtension.size());
    Variable::SystemVariableManager* system = Variable::SystemVariableManager::GetInstance();
    if (!system || !m_events.contains(eventName)) return;
    // Only 0 is raised to 1; any other value stays as it is.
    if (Variable::GetIntVariable(eventName, system) == 0) system->SetInt(eventName, 1);
}

}  // namespace GameData
