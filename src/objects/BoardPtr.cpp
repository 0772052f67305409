/*
 * Hands a released board back to the board manager's DeleteBoard; it does nothing when there is no
 * manager instance.
 */
#include "objects/BoardPtr.h"

#include "drawing/TextureBoardManager.h"

namespace Objects {

void BoardDeleter::operator()(Drawing::TextureBoard* board) const {
    if (Drawing::TextureBoardManager* manager = Drawing::TextureBoardManager::GetInstance())
        manager->DeleteBoard(board);
}

}  // namespace Objects
