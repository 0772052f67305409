/*
 * Builds the effects' boards through the texture board manager, composes the texture-folder paths
 * they load from, and wraps a board's quad opacity, colour and drawing in null checks. Each maker
 * first fetches the manager through Boards, then hands the raw board to Checked, so a missing
 * manager or a failed board makes the effect give up and yields a null BoardPtr. The path helpers
 * use an empty folder part when no file manager exists.
 */
#include "effects/EffectBoards.h"

#include <algorithm>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "effects/Effect.h"
#include "io/FileManager.h"
#include "utility/TextConversion.h"

namespace Effects {
namespace {

// Gives up with the effect when the board could not be made.
Objects::BoardPtr Checked(Effect& effect, Drawing::TextureBoard* board, const std::string& what) {
    // The BoardPtr takes over the raw board; on null the effect gives up with `what` as its reason
    // and an empty pointer goes back.
    if (!board) effect.GiveUp(what);
    return Objects::BoardPtr(board);
}

Drawing::TextureBoardManager* Boards(Effect& effect) {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    // Each maker returns null at once after this, so no Create call runs without a manager.
    if (!boards) effect.GiveUp("no board manager");
    return boards;
}

}  // namespace

std::string EffectTexturePath(std::string_view utf8) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    // Without a file manager the result is the converted text alone, e.g. "a/b.png" stays
    // "a/b.png".
    return (files ? files->GetPath(IO::FileManager::Texture) : std::string()) +
           Utility::Utf8ToString(utf8);
}

std::string EffectImagePath(const std::string& relative) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    // E.g. relative "Smoke\01.png" becomes the texture folder, then "Effect\Smoke\01.png".
    return (files ? files->GetPath(IO::FileManager::Texture) : std::string()) + "Effect\\" +
           relative;
}

Objects::BoardPtr MakeImageBoard(Effect& effect, const std::string& relative) {
    Drawing::TextureBoardManager* boards = Boards(effect);
    if (!boards) return nullptr;
    // The give-up reason names the relative path, not the full one.
    return Checked(effect, boards->CreateImageBoard(EffectImagePath(relative)),
                   "no picture " + relative);
}

Objects::BoardPtr MakeSizedImageBoard(Effect& effect, int width, int height,
                                      const std::string& relative) {
    Drawing::TextureBoardManager* boards = Boards(effect);
    if (!boards) return nullptr;
    return Checked(effect, boards->CreateBoardWithImage(width, height, EffectImagePath(relative)),
                   "no picture " + relative);
}

Objects::BoardPtr MakePlainBoard(Effect& effect, int width, int height, int withTexture) {
    Drawing::TextureBoardManager* boards = Boards(effect);
    if (!boards) return nullptr;
    return Checked(effect, boards->CreateBoard(width, height, withTexture), "no board");
}

int GameWidth() {
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    // A device that reports 0 or less also falls back, so the result is always positive.
    return graphics && graphics->GetGameWidth() > 0 ? graphics->GetGameWidth() : 1024;
}

int GameHeight() {
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    return graphics && graphics->GetGameHeight() > 0 ? graphics->GetGameHeight() : 576;
}

int BoardOpacity(const Drawing::TextureBoard* board) {
    return board && board->m_quad ? board->m_quad->m_opacity : 0;
}

void SetBoardOpacity(Drawing::TextureBoard* board, int opacity) {
    // E.g. 300 stores 255 and -5 stores 0; without a quad the call changes nothing.
    if (board && board->m_quad)
        board->m_quad->m_opacity = static_cast<std::uint8_t>(std::clamp(opacity, 0, 255));
}

void SetBoardColor(Drawing::TextureBoard* board, std::uint32_t rgb) {
    if (board) board->SetCornerColors(rgb, rgb, rgb, rgb, 0);
}

void DrawBoard(Drawing::TextureBoard* board) {
    if (board) board->Draw(nullptr);
}

}  // namespace Effects
