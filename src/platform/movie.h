// Movie playback into the owner's frame buffer, on FFmpeg.
//
// A movie opens stopped, with its first picture decoded (a file that yields no picture does
// not open). Run starts a streaming thread that decodes video and sound, keeps time by the
// sound it has handed to the mixer when the movie has sound and a device, else by the wall
// clock, and delivers each picture at its presentation time: converted to top-down BGRA,
// then handed to the frame sink while the owner's lock is held. The streaming thread never
// touches the graphics device: the sink copies into memory that the main thread uploads.
//
// Alpha mode: every picture is twice the frame's height; its upper half gives the colours
// and the red channel of its lower half the alpha. Otherwise every alpha is 255.
//
// Time is in seconds from the start of the movie. Volume is in hundredths of a decibel, as
// the sound buffers take it.
//
// Paths are native (UTF-8). Threads: every operation belongs to the owner's thread; the sink
// runs on the streaming thread. Stop and destruction join the streaming thread, so after
// either the sink is never called again. A movie opened while a MovieDriver is installed
// runs on the driver's time and without a thread: the sink then runs in the driver's Pump.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Platform {

class MovieDriver;
class SoundDevice;
struct MovieStream;

// One picture, top-down BGRA rows `pitch` bytes apart; valid during the sink call only.
struct MovieFrame {
    const std::uint8_t* bits;
    int width;
    int height;
    int pitch;
    double time;  // when it is due; GetPosition reads the clock that found it due
};

class Movie {
public:
    using FrameSink = std::function<void(const MovieFrame&)>;

    // Frame sides beyond this are refused before anything is allocated for them.
    static constexpr int kMaxFrameSide = 4096;

    // Null, with the reason in `error`, when the file cannot be read, holds no decodable
    // video or declares a frame size of 0 or above kMaxFrameSide. `sound` (may be null: then
    // the movie is silent) must outlive the movie.
    static std::unique_ptr<Movie> OpenFile(const std::string& native, bool alphaMode,
                                           SoundDevice* sound, std::string& error);
    ~Movie();
    Movie(const Movie&) = delete;
    Movie& operator=(const Movie&) = delete;

    // The frame size: the video's, with half its height in alpha mode.
    int GetWidth() const;
    int GetHeight() const;
    bool HasSound() const;

    // Where pictures go; set while stopped. `ownerLock` (null for none) is held around
    // every call of `sink`.
    void SetFrameSink(std::mutex* ownerLock, FrameSink sink);

    // Starts or goes on from the current position.
    void Run();
    // Holds at the current position (the streaming thread is joined).
    void Stop();
    bool IsRunning() const;

    double GetPosition() const;
    // The movie's length; the position reads exactly this once the stream has ended.
    double GetStopTime() const;
    // Moves to a time (clamped to the movie); clears the end of the stream.
    void SetPosition(double seconds);
    // True once the last picture was shown and the sound has played out.
    bool IsEndOfStream() const;

    // False (nothing changes) outside -10000..0 or without sound.
    bool SetVolume(int volume);
    int GetVolume() const;

private:
    friend class MovieDriver;

    explicit Movie(std::unique_ptr<MovieStream> stream);
    static std::unique_ptr<Movie> Open(std::unique_ptr<MovieStream> stream, bool alphaMode,
                                       SoundDevice* sound, std::string& error);

    // For the driver: the streaming thread's work until it would wait for its time.
    void StepUntilWaiting();
    // The driver goes first: stopped, and on the steady clock from here.
    void DetachDriver();

    std::unique_ptr<MovieStream> m_stream;
};

}  // namespace Platform
