// The game's characters as the effects that pick a picture per character name them: character
// 1 to 9 in the order of the effects' tables. The names are the game's content (CP932).
#pragma once

#include <string>

namespace Effects {

// 1 to 9 for a character's name, 0 for any other text.
int CharacterNumber(const std::string& name);
// The name of character `number`; empty when the game has no such character.
std::string CharacterName(int number);

}  // namespace Effects
