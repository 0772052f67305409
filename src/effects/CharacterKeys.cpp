/*
 * Maps the three character names to the numbers 1 to 3 used by the effects' tables, and back
 * again. Each name is converted from UTF-8 on every call.
 */
#include "effects/CharacterKeys.h"

#include <array>
#include <string_view>

#include "utility/TextConversion.h"

namespace Effects {
namespace {

// The sample game's cast; the tables have room for nine.
constexpr std::array<std::string_view, 3> kCharacters{"ミナ", "ユイ", "灯守"};

}  // namespace

int CharacterNumber(const std::string& name) {
    // An empty name never matches, and any name that is not in the list gives 0; the second name
    // gives 2.
    for (std::size_t i = 0; i < kCharacters.size(); ++i)
        if (!name.empty() && name == Utility::Utf8ToString(kCharacters[i]))
            return static_cast<int>(i) + 1;
    return 0;
}

std::string CharacterName(int number) {
    // Numbers outside 1..3 give an empty name.
    if (number < 1 || number > static_cast<int>(kCharacters.size())) return std::string();
    return Utility::Utf8ToString(kCharacters[static_cast<std::size_t>(number) - 1]);
}

}  // namespace Effects
