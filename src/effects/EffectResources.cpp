/*
 * Builds an effect's image folder path, a game-size one-colour board that starts invisible, and a
 * sound effect played once; each returns null or does nothing when its manager is missing.
 */
#include "effects/EffectResources.h"

#include "audio/SoundManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "utility/TextConversion.h"

namespace Effects {

std::string EffectImageFolder(const char* utf8Folder) {
    // The trailing separator lets callers append a file name directly.
    return EffectImagePath(Utility::Utf8ToString(utf8Folder) + "\\");
}

Drawing::TextureBoard* CreateScreenBoard(std::uint32_t colour) {
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!graphics || !boards) return nullptr;
    Drawing::TextureBoard* board =
        boards->CreateBoard(graphics->GetGameWidth(), graphics->GetGameHeight(), 0);
    if (!board) return nullptr;
    board->SetCornerColors(colour, colour, colour, colour, 0);
    // Opacity 0, so the board shows nothing until the effect raises it.
    SetBoardOpacity(board, 0);
    return board;
}

void PlayEffectSound(const std::string& name) {
    Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    if (!sounds) return;
    sounds->Load(name, 1, false, true);
    sounds->Play(name, false);
}

}  // namespace Effects
