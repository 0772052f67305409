// What the text, speaker, letter and voice commands share: the play scene they act on under
// their keyword's mode rule, its message windows, the style of the letters they add, and
// their debug lines. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Objects {
class TextBox;
}
namespace Scenes {
class Scene;
class ScenarioScene;
}  // namespace Scenes

namespace Scenario {

class Element;

// The play scene when `scene` is one and the mode rule of `keyword` lets the command act in
// the conductor's mode; null otherwise.
Scenes::ScenarioScene* ActingPlayScene(Scenes::Scene* scene, std::string_view keyword);

// The window of that name; null, with a debug line naming the command and the window, when
// the scene has none (a game whose settings lack it).
Objects::TextBox* FindTextBoxOrLog(const Scenes::ScenarioScene& scene, const std::string& name,
                                   std::string_view keyword);
// The same for the window of the current window name.
Objects::TextBox* CurrentTextBoxOrLog(const Scenes::ScenarioScene& scene, std::string_view keyword);

// The attribute's value; an empty or missing one (or no element) logs "<tag>：<attribute>の指定が
// 必要です。" and gives empty, and the command then does nothing.
std::string RequiredAttribute(const Element* element, const char* attribute,
                              std::string_view keyword);

// One debug line: the tag in angle brackets, "：" and the message (UTF-8 in this source tree).
void LogCommand(std::string_view keyword, std::string_view utf8Message);
// The same with the offending value in brackets.
void LogCommand(std::string_view keyword, std::string_view utf8Message, const std::string& value);

// The colour of the letters added to the window now: the glossary colour of the settings
// while a tip word is open, else the top of the window's colour stack.
std::uint32_t CurrentLetterColor(const Objects::TextBox& box);
// Adds one letter to the window's message at the pen, in the window's font, that colour and
// the window's shadow and outline, to be revealed at the player's message speed.
void AddMessageLetter(Objects::TextBox& box, const std::string& letter, std::uint32_t color);

// The C library's "%d" and "%06x" (RRGGBB) scans; 0 when the text does not start with a
// number.
int ScanInt(const std::string& text);
std::uint32_t ScanColor(const std::string& text);

}  // namespace Scenario
