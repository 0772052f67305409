#include "objects/BoardObject.h"

#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "io/FileManager.h"

namespace Objects {

void BoardObject::Initialize() {
    Drawing::TextureBoardManager* boards = Drawing::TextureBoardManager::GetInstance();
    const IO::FileManager* files = IO::FileManager::GetInstance();
    if (!boards || !files) return;
    // A second Initialize (layouts initialise their parts again) replaces the quad.
    m_quad.reset(boards->CreateBoardWithImage(
        m_board.width, m_board.height, files->GetPath(IO::FileManager::Texture) + m_imageName));
    if (m_quad) m_quad->SetSourcePosition(m_board.u, m_board.v);
}

}  // namespace Objects
