/*
 * MovieWriter makes one A8R8G8B8 frame texture and copies each decoded frame into it on the
 * streaming thread. MovieRenderer loads the movie libraries, opens the file, gives the writer's
 * texture and the frame sink the owner's lock, and forwards the playback controls to the movie.
 * Close destroys the movie before the writer, so no frame reaches a deleted writer.
 */
#include "drawing/MovieRenderer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "audio/SoundManager.h"
#include "debug/DebugManager.h"
#include "platform/files.h"
#include "platform/movie_libraries.h"
#include "utility/TextConversion.h"

namespace Drawing {

// ---- MovieWriter -------------------------------------------------------------------------

void MovieWriter::SetMediaType(Platform::GpuDevice& device, int width, int height) {
    if (m_texture) return;
    Platform::GpuResult result = Platform::GpuResult::Ok;
    m_texture = device.CreateTexture(width, height, Platform::TextureFormat::A8R8G8B8, result);
    // On failure the sizes stay 0 and DoRenderSample drops every frame.
    if (!m_texture) return;
    m_frameWidth = width;
    m_frameHeight = height;
    m_sourcePitch = width * 4;
}

void MovieWriter::DoRenderSample(const Platform::MovieFrame& frame) {
    if (!m_texture) return;
    const Platform::GpuTexture::LockedRect rect = m_texture->Lock();
    if (!rect.bits) return;  // the frame is dropped
    // Only the overlap of frame and texture is copied, row by row, each side stepped by its own
    // pitch. A 1920-wide frame into a 1280-wide texture copies 1280 * 4 = 5120 bytes per row.
    const int rows = std::min(frame.height, m_frameHeight);
    const auto rowBytes = static_cast<std::size_t>(std::min(frame.width, m_frameWidth)) * 4;
    for (int y = 0; y < rows; ++y)
        std::memcpy(rect.bits + static_cast<std::size_t>(y) * rect.pitch,
                    frame.bits + static_cast<std::size_t>(y) * frame.pitch, rowBytes);
    m_texture->Unlock();
}

// ---- MovieRenderer -----------------------------------------------------------------------

MovieRenderer::~MovieRenderer() { Close(); }

bool MovieRenderer::Open(Platform::GpuDevice* device, const std::string& path, int alphaMode) {
    // Reopening first drops the previous movie and writer.
    Close();
    if (!device) return false;
    const Audio::SoundManager* sounds = Audio::SoundManager::GetInstance();
    // Without a sound manager the movie opens with a null sound device.
    Platform::SoundDevice* sound = sounds ? sounds->GetDevice() : nullptr;

    // This is the message logged when the path has no native form and the movie is therefore never
    // opened.
    std::string error = "cannot read the file";
    const std::optional<std::string> native = Platform::ToNativePath(path);
    // FFmpeg is loaded by the first movie; without it no movie opens and the game goes on.
    if (!Platform::LoadMovieLibraries(error))
        m_movie = nullptr;
    else if (native)
        m_movie = Platform::Movie::OpenFile(*native, alphaMode != 0, sound, error);
    if (!m_movie) {
        Debug::DebugManager::Log(
            Utility::Utf8ToString("ムービーファイルの読み込みに失敗しました。(") + path + ")");
        Debug::DebugManager::Log("  movie: " + error);
        return false;
    }

    m_device = device;
    m_writer = std::make_unique<MovieWriter>(alphaMode);
    m_writer->SetMediaType(*device, m_movie->GetWidth(), m_movie->GetHeight());
    if (const auto& texture = m_writer->GetTexture()) texture->SetWriterLock(m_ownerLock);
    // The sink keeps a raw pointer. Close and the member order both destroy the movie and its
    // thread before the writer.
    MovieWriter* writer = m_writer.get();
    m_movie->SetFrameSink(
        m_ownerLock ? &m_ownerLock->Mutex() : nullptr,
        [writer](const Platform::MovieFrame& frame) { writer->DoRenderSample(frame); });
    m_frameWidth = m_movie->GetWidth();
    m_frameHeight = m_movie->GetHeight();
    m_rowPitch = m_frameWidth * 4;
    // Ends at 0, the full volume that Open promises.
    m_movie->SetVolume(-10000);
    m_movie->SetVolume(0);
    return true;
}

void MovieRenderer::Close() {
    if (!m_movie) return;
    m_movie.reset();  // joins the streaming thread
    m_writer.reset();
    m_device = nullptr;
}

void MovieRenderer::Run() {
    if (m_movie) m_movie->Run();
}

void MovieRenderer::Stop() {
    if (m_movie) m_movie->Stop();
}

double MovieRenderer::GetCurrentPosition() const { return m_movie ? m_movie->GetPosition() : 0; }

double MovieRenderer::GetStopTime() const { return m_movie ? m_movie->GetStopTime() : 0; }

void MovieRenderer::SetCurrentPosition(double seconds) {
    if (m_movie) m_movie->SetPosition(seconds);
}

bool MovieRenderer::IsEndOfStream() const { return m_movie && m_movie->IsEndOfStream(); }

bool MovieRenderer::SetVolume(int volume) { return m_movie && m_movie->SetVolume(volume); }

}  // namespace Drawing
