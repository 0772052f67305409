// Boards of the effects' own pictures and plain colour boards, made so that a missing picture
// never reaches a draw: each maker returns null and makes the effect give up (one log line;
// the next removal of finished effects ends it) when the board cannot be made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/BoardPtr.h"

namespace Drawing {
class TextureBoard;
}

namespace Effects {

class Effect;

// The texture folder followed by `utf8` (UTF-8 here, CP932 in the result), separators kept as
// written: some effects name their pictures with "/", others with "\".
std::string EffectTexturePath(std::string_view utf8);
// The texture folder's "Effect\" followed by `relative` (folder and file, "\" separated).
std::string EffectImagePath(const std::string& relative);

// The picture at its own size, at 0,0, opaque.
Objects::BoardPtr MakeImageBoard(Effect& effect, const std::string& relative);
// A quad of the given size showing the picture from its top-left texel.
Objects::BoardPtr MakeSizedImageBoard(Effect& effect, int width, int height,
                                      const std::string& relative);
// A quad without texture of the given size (withTexture 1: with a blank texture of its own).
Objects::BoardPtr MakePlainBoard(Effect& effect, int width, int height, int withTexture = 0);

// The game picture's size (1024 x 576 without a graphics device).
int GameWidth();
int GameHeight();

// A board's opacity, 0 without a quad; the setter clamps to 0..255 and ignores a null board.
int BoardOpacity(const Drawing::TextureBoard* board);
void SetBoardOpacity(Drawing::TextureBoard* board, int opacity);
// All four corners one colour, whose alpha the opacity replaces.
void SetBoardColor(Drawing::TextureBoard* board, std::uint32_t rgb);
// Draws the board without a parent transform; nothing for null.
void DrawBoard(Drawing::TextureBoard* board);

}  // namespace Effects
