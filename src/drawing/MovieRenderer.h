// Plays a movie file into a texture that its owner shows as an ordinary board.
//
// The owners are the movie board (looping, muted, alpha mode) and the full-screen movie
// scene. Each gives the renderer its own lock before Open; the movie's streaming thread
// writes every frame into the frame texture's memory while holding that lock, and the owner
// holds it while it draws the texture's board, so a frame is never drawn half-written. The
// streaming thread never touches the graphics device: drawing the board uploads the frame on
// the main thread. The frame texture knows the lock, and a checked build stops at a draw of it
// without the lock held (the pixels then go to GL, where ThreadSanitizer cannot follow them).
//
// Open leaves the movie stopped; the owner then runs it, reads its position, stop time and
// end, rewinds it to 0 to loop and sets its volume (hundredths of a decibel). Close stops the
// streaming thread and joins it: owners Close before they delete the board or free the lock.
// Main thread only, apart from MovieWriter::DoRenderSample.
#pragma once

#include <memory>
#include <string>

#include "platform/frame_lock.h"
#include "platform/gpu.h"
#include "platform/movie.h"

namespace Drawing {

// Receives the decoded frames into the frame texture.
class MovieWriter {
public:
    explicit MovieWriter(int alphaMode) : m_alphaMode(alphaMode) {}

    // Makes the frame texture for the frame size, once: a second call keeps the first.
    void SetMediaType(Platform::GpuDevice& device, int width, int height);
    // Streaming thread, under the owner's lock: copies every texel of the frame.
    void DoRenderSample(const Platform::MovieFrame& frame);
    // The frame texture, null when it could not be made.
    const std::shared_ptr<Platform::GpuTexture>& GetTexture() const { return m_texture; }

    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_sourcePitch = 0;
    int m_alphaMode = 0;
    std::shared_ptr<Platform::GpuTexture> m_texture;
};

class MovieRenderer {
public:
    MovieRenderer() = default;
    virtual ~MovieRenderer();
    MovieRenderer(const MovieRenderer&) = delete;
    MovieRenderer& operator=(const MovieRenderer&) = delete;

    // Opens an engine path (loose, or from the archives when SystemSetting.pack is not 0 and
    // no loose file exists), stopped, with its sound at full volume. False, with the open
    // failure in the debug log, when it cannot be played.
    bool Open(Platform::GpuDevice* device, const std::string& path, int alphaMode);
    // Stops and joins the streaming thread, then lets everything go.
    void Close();
    bool IsOpen() const { return m_movie != nullptr; }

    // The playback controls; each does nothing (or answers 0) while closed.
    void Run();
    void Stop();
    double GetCurrentPosition() const;
    double GetStopTime() const;
    void SetCurrentPosition(double seconds);
    bool IsEndOfStream() const;
    bool SetVolume(int volume);

    // The frame receiver, null while closed.
    MovieWriter* GetWriter() const { return m_writer.get(); }

    int m_frameWidth = 0;
    int m_frameHeight = 0;
    int m_rowPitch = 0;
    Platform::GpuDevice* m_device = nullptr;
    Platform::FrameLock* m_ownerLock = nullptr;  // set by the owner before Open

private:
    // Destroyed in reverse: the movie (and its thread) goes before the writer it feeds.
    std::unique_ptr<MovieWriter> m_writer;
    std::unique_ptr<Platform::Movie> m_movie;
};

}  // namespace Drawing
