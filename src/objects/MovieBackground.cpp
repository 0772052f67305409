/*
 * Wraps a movie board as a looping background: the board's quad stays at (0, 0) and the
 * background's own transform places it.
 */
#include "objects/MovieBackground.h"

#include <mutex>

#include "drawing/TextureBoard.h"

namespace Objects {

bool MovieBackground::Open(const std::string& path) {
    // Zeroed before Open, which puts the quad at the board's position of that moment.
    m_movie.m_x = 0;
    m_movie.m_y = 0;
    m_movie.Open(path, 0);
    if (!m_movie.m_quad) return false;
    m_board = {0, 0, m_movie.GetWidth(), m_movie.GetHeight()};
    m_movie.m_loop = 1;
    m_movie.m_renderer.Run();
    return true;
}

void MovieBackground::Finalize() { m_movie.Finalize(); }

void MovieBackground::Update() {
    Background::Update();
    m_movie.Update();
}

void MovieBackground::DrawWith(const Drawing::Matrix* parent) {
    if (!m_movie.m_quad) return;
    // The streaming thread writes frames under the same lock, so no frame is drawn half written.
    std::lock_guard held(m_movie.m_frameLock);
    DrawQuad(m_movie.m_quad, parent);
}

}  // namespace Objects
