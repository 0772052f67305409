/*
 * Helpers that the text, speaker, letter and tips commands call before acting. ActingPlayScene
 * gates a command on the scene type and the conductor's mode. FindTextBoxOrLog and
 * RequiredAttribute give null or empty after logging, and the command then stops. The letter
 * helpers read the current window's tip name and style, and the scans turn attribute text into
 * numbers.
 */
#include "scenario/TextCommandSupport.h"

#include <cstdio>

#include "debug/DebugManager.h"
#include "objects/TextBox.h"
#include "scenario/CommandRules.h"
#include "scenario/Element.h"
#include "scenes/ScenarioScene.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace Scenario {

Scenes::ScenarioScene* ActingPlayScene(Scenes::Scene* scene, std::string_view keyword) {
    auto* play = dynamic_cast<Scenes::ScenarioScene*>(scene);
    if (!play) return nullptr;
    const ScenarioConductor& conductor = play->m_conductor;
    // Whether the command is inside a select-item block is passed along, so the rule can let some
    // commands act there while jumping.
    return CommandActs(keyword, conductor.m_mode, conductor.m_inSelectItem != 0) ? play : nullptr;
}

Objects::TextBox* FindTextBoxOrLog(const Scenes::ScenarioScene& scene, const std::string& name,
                                   std::string_view keyword) {
    const auto found = scene.m_textBoxes.find(name);
    // An entry that holds no window counts as missing, just like an absent name.
    if (found != scene.m_textBoxes.end() && found->second) return found->second.get();
    LogCommand(keyword, "メッセージウィンドウがありません。", name);
    return nullptr;
}

Objects::TextBox* CurrentTextBoxOrLog(const Scenes::ScenarioScene& scene,
                                      std::string_view keyword) {
    return FindTextBoxOrLog(scene, scene.m_currentTextBoxName, keyword);
}

std::string RequiredAttribute(const Element* element, const char* attribute,
                              std::string_view keyword) {
    // A null element logs the same message as a missing attribute.
    std::string value = element ? element->GetAttribute(attribute) : std::string();
    if (value.empty()) LogCommand(keyword, std::string(attribute) + "の指定が必要です。");
    return value;
}

void LogCommand(std::string_view keyword, std::string_view utf8Message) {
    // Only the message is converted from UTF-8; the keyword and any value are logged as given.
    Debug::DebugManager::Log("<" + std::string(keyword) + ">" +
                             Utility::Utf8ToString("：" + std::string(utf8Message)) + "\n");
}

void LogCommand(std::string_view keyword, std::string_view utf8Message, const std::string& value) {
    Debug::DebugManager::Log("<" + std::string(keyword) + ">" +
                             Utility::Utf8ToString("：" + std::string(utf8Message)) + "(" + value +
                             ")\n");
}

std::uint32_t CurrentLetterColor(const Objects::TextBox& box) {
    // An empty tip name means no "tips" block is open, so the window's own colour applies.
    if (box.m_tipName.empty()) return box.m_message.GetColor();
    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    // Without settings the window's colour is used even inside a tip word.
    return settings ? settings->m_tipsSetting.textBoxColor : box.m_message.GetColor();
}

void AddMessageLetter(Objects::TextBox& box, const std::string& letter, std::uint32_t color) {
    Objects::DecorativeText& message = box.m_message;
    message.AddStyledLetter(letter, message.m_fontKey, color, message.m_withShadow,
                            message.m_withOutline, color, message.m_shadowColor,
                            message.m_outlineColor);
}

int ScanInt(const std::string& text) {
    int value = 0;
    // "12abc" gives 12, "-3" gives -3 and "abc" gives 0.
    return std::sscanf(text.c_str(), "%d", &value) == 1 ? value : 0;
}

std::uint32_t ScanColor(const std::string& text) {
    unsigned int value = 0;
    // The width of 6 reads at most six hex digits, so "FF8000" gives 0xFF8000 and "FF800012" also
    // gives 0xFF8000. "#FF8000" starts with no hex digit and gives 0.
    return std::sscanf(text.c_str(), "%06x", &value) == 1 ? value : 0;
}

}  // namespace Scenario
