#include "objects/MovieBoard.h"

#include <mutex>

#include "drawing/DirectXGraphics.h"
#include "drawing/TextureBoard.h"
#include "drawing/TextureBoardManager.h"
#include "drawing/Vertex.h"

namespace Objects {

namespace {

constexpr int kMuted = -10000;

}  // namespace

MovieBoard::~MovieBoard() { Release(); }

int MovieBoard::GetWidth() { return m_quad ? m_quad->GetWidth() : 0; }

int MovieBoard::GetHeight() { return m_quad ? m_quad->GetHeight() : 0; }

void MovieBoard::Finalize() { Release(); }

void MovieBoard::Release() {
    // The streaming thread writes into the quad's texture: it stops first.
    m_renderer.Close();
    if (!m_quad) return;
    if (auto* boards = Drawing::TextureBoardManager::GetInstance()) boards->DeleteBoard(m_quad);
    m_quad = nullptr;
}

void MovieBoard::Update() {
    if (!m_quad || !m_loop || !m_renderer.IsOpen()) return;
    // At the real end of the stream: a stream with no declared length has a stop time of 0
    // until it ends, and comparing against that would rewind on every update.
    if (m_renderer.IsEndOfStream()) m_renderer.SetCurrentPosition(0);
}

void MovieBoard::Draw() {
    if (!m_quad) return;
    std::lock_guard held(m_frameLock);
    m_quad->Draw(nullptr);
}

void MovieBoard::Open(const std::string& path, int alphaMode) {
    if (path.empty()) return;
    Release();
    m_renderer.m_ownerLock = &m_frameLock;
    const Drawing::DirectXGraphics* graphics = Drawing::DirectXGraphics::GetInstance();
    if (!m_renderer.Open(graphics ? graphics->GetDevice() : nullptr, path + ".dat", alphaMode))
        return;
    const Drawing::MovieWriter* writer = m_renderer.GetWriter();
    auto* boards = Drawing::TextureBoardManager::GetInstance();
    const int width = m_renderer.m_frameWidth;
    const int height = m_renderer.m_frameHeight;
    if (boards && writer && writer->GetTexture())
        m_quad = boards->CreateBoardForTexture(width, height, width, height, writer->GetTexture());
    if (!m_quad) {
        m_renderer.Close();
        return;
    }
    m_quad->m_quad->m_opacity = 255;
    m_quad->m_x = TruncateToInt(m_x);
    m_quad->m_y = TruncateToInt(m_y);
    m_renderer.SetVolume(kMuted);
}

}  // namespace Objects
