// The sound device and its buffers: one output device, one mixer, any number of buffers.
//
// A buffer holds 16-bit signed PCM (interleaved, host byte order) in its own channel count
// and sample rate; the mixer resamples every playing buffer to the device rate, applies its
// volume and pan and adds them up. A buffer may be written while it plays (the decoders fill
// music in while its start is already heard); writes past its end are dropped. Buffers start
// silent (all zero).
//
// Volume is in hundredths of a decibel, -10000 (silence) to 0 (unchanged), gain
// 10^(volume / 2000); pan is -10000 (left only) to 10000 (right only), the far side lowered by
// |pan| hundredths of a decibel. Values outside are refused and the stored value, which reads
// back exactly, stays.
//
// Threads: every operation may be called from any thread. The mixer runs on the device's
// audio thread (or in Render for an offline device); it takes only the mixer's own short
// lock, never allocates or frees, and tells of stops through AutoResetEvent, which needs no
// lock to signal. Buffers must be destroyed before their device.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

// An event that wakes one waiter and resets itself. Set never blocks and takes no lock, so
// the mixer may signal it.
class AutoResetEvent {
public:
    void Set();
    // Blocks until the event is set, then resets it.
    void Wait();

private:
    std::atomic<std::uint32_t> m_signalled{0};
};

struct SoundFormat {
    int channels = 0;    // 1 to 8; the first two are heard
    int sampleRate = 0;  // frames per second, 1000 to 384000

    int GetBlockAlign() const { return channels * 2; }
    int GetBytesPerSecond() const { return GetBlockAlign() * sampleRate; }
};

struct MixerCore;
struct BufferState;

class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    const SoundFormat& GetFormat() const;
    // Size in bytes, as created.
    std::size_t GetSize() const;

    // Copies bytes in at a byte offset; what would pass the end is dropped. The number
    // copied (0 when the offset is at or past the end).
    std::size_t Write(std::size_t offset, const void* data, std::size_t count);
    // Copies bytes out at a byte offset; the number copied.
    std::size_t Read(std::size_t offset, void* data, std::size_t count) const;

    // Starts from the play cursor, once (stopping at the end with the cursor back at 0) or
    // looping. Playing again only changes the mode.
    void Play(bool looping);
    // Stops without moving the play cursor; signals the stop event when it was playing.
    void Stop();
    bool IsPlaying() const;
    bool IsLooping() const;

    // The play cursor in bytes (always a whole frame).
    std::size_t GetPosition() const;
    // Moves the play cursor; refused (false) at or past the end, except 0.
    bool SetPosition(std::size_t offset);

    bool SetVolume(int volume);
    int GetVolume() const;
    bool SetPan(int pan);
    int GetPan() const;

    // The event signalled whenever the buffer stops: at its end, by Stop, or destroyed while
    // playing. Not owned; null for none.
    void SetStopEvent(AutoResetEvent* event);
    // The buffer that starts, looping from its beginning at this buffer's volume and pan, in
    // the very sample after this one plays to its end (not when it is stopped): an intro
    // followed by its loop without a gap. Not owned; a follower that is destroyed first is
    // forgotten. Null for none; false (nothing set) for a buffer of another device.
    bool SetFollower(SoundBuffer* follower);

private:
    friend class SoundDevice;
    SoundBuffer(std::shared_ptr<MixerCore> core, std::unique_ptr<BufferState> state);

    std::shared_ptr<MixerCore> m_core;
    std::unique_ptr<BufferState> m_state;
};

class SoundDevice {
public:
    // The default playback device through SDL (SDL_AUDIODRIVER chooses the driver: "dummy"
    // plays nowhere, "disk" writes SDL_DISKAUDIOFILE). Null, with the reason in `error` and
    // on stderr, when no device can be opened: the caller then runs silent.
    static std::unique_ptr<SoundDevice> Open(std::string& error);
    // A device with no output: the mixer runs only inside Render. For tests and benchmarks.
    static std::unique_ptr<SoundDevice> OpenOffline(int sampleRate);
    ~SoundDevice();
    SoundDevice(const SoundDevice&) = delete;
    SoundDevice& operator=(const SoundDevice&) = delete;

    int GetSampleRate() const;
    // Frames the mixer runs ahead of what is heard (one device period); 0 offline.
    int GetLatencyFrames() const;
    // A silent, stopped buffer at volume 0 and pan 0; null when the format is outside the
    // ranges above or the size holds no whole frame or passes kMaxBufferBytes.
    std::unique_ptr<SoundBuffer> CreateBuffer(const SoundFormat& format, std::size_t size);

    // Offline devices: mixes the next `frames` frames into `out` (stereo, interleaved),
    // advancing every playing buffer as the audio thread would. Does nothing on a real device.
    void Render(std::int16_t* out, int frames);

    // 30 minutes of 48 kHz stereo: far beyond any piece of music, and a bound that a damaged
    // file's declared length cannot pass.
    static constexpr std::size_t kMaxBufferBytes = 30u * 60u * 48000u * 4u;

private:
    SoundDevice(std::shared_ptr<MixerCore> core, std::uint32_t sdlDevice);

    std::shared_ptr<MixerCore> m_core;
    std::uint32_t m_sdlDevice;  // 0 for an offline device
};

}  // namespace Platform
