#include "effects/EffectResources.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"
#include "io/FileManager.h"
#include "utility/TextConversion.h"

namespace Effects {

std::string EffectImageFolder(const char* utf8Folder) {
    const IO::FileManager* files = IO::FileManager::GetInstance();
    return (files ? files->GetPath(IO::FileManager::Texture) : std::string()) + "Effect\\" +
           Utility::Utf8ToString(utf8Folder) + "\\";
}

void SetBoardOpacity(Drawing::TextureBoard* board, float opacity) {
    if (!board || !board->m_quad) return;
    board->m_quad->m_opacity =
        static_cast<std::uint8_t>(std::clamp(static_cast<int>(opacity), 0, 255));
}

Drawing::TextureBoard* CreateScreenBoard(std::uint32_t colour) {
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    if (!graphics || !boards) return nullptr;
    Drawing::TextureBoard* board =
        boards->CreateBoard(graphics->GetGameWidth(), graphics->GetGameHeight(), 0);
    if (!board) return nullptr;
    board->SetCornerColors(colour, colour, colour, colour, 0);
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
