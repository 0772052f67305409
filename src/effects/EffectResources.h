// What the effects share in reaching their pictures and sounds: the folder of an effect's
// images, a plain board over the whole game area, and a sound effect
// played once. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "effects/EffectBoards.h"

namespace Drawing {
class TextureBoard;
}

namespace Effects {

// The texture folder followed by "Effect\<folder>\" (`utf8Folder` in UTF-8).
std::string EffectImageFolder(const char* utf8Folder);

// A board of the game size without a texture, in one colour (corner alpha off) at opacity 0;
// null without the graphics or the board manager.
Drawing::TextureBoard* CreateScreenBoard(std::uint32_t colour);

// Loads the sound on the effects channel, released when it ends, and plays it once; nothing
// without the sound manager.
void PlayEffectSound(const std::string& name);

}  // namespace Effects
