// One Ogg Vorbis file decoded into device buffers, played on one channel of the sound manager.
//
// A file whose comments hold valid "LOOPSTART" and "LOOPLENGTH" (sample frames) gets two
// buffers: the intro (frames 0 to the loop start), played once, and the loop part (loop
// start to loop end), which the mixer starts in the sample after the intro ends. The notify
// worker then makes the loop part current; a pause in the intro makes it current at once, so
// the resume starts at the loop start. Audio after the loop end is never decoded. A loop
// that starts at frame 0 is one looping buffer.
//
// About the first second is decoded by Load, the rest by the decode worker, so that long
// music starts at once.
//
// Threads: the sound manager calls in from the main thread and its timer thread, always under
// its own lock; the decode and notify workers take only this sound's lock. Lock order:
// manager, sound, mixer. Release waits for the workers outside the sound's lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/sound.h"

struct OggVorbis_File;

namespace Audio {

class Sound {
public:
    enum State {
        Released = 0,  // also before Load
        Loaded = 1,    // never started
        Stopped = 2,
        Playing = 3,
        IntroEnded = 4,  // set by the notify worker when it leaves
        Paused = 5,
        FadingOut = 6,
        FadingIn = 7,
        Ducking = 8,    // lowered under a voice
        Restoring = 9,  // raised again after a voice
    };

    explicit Sound(int channel);
    virtual ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Decodes the file of an engine path (from the archives when SystemSetting.pack is not 0)
    // into new buffers of the device; state Loaded. False, with nothing left open, when the
    // file cannot be read or decoded or the buffers cannot be made; main thread (it logs
    // invalid loop points).
    bool Load(Platform::SoundDevice& device, const std::string& path, bool ignoreLoopPoints);
    // Stops, ends the workers (the decode worker after its current chunk) and frees
    // everything; state Released. Nothing on a sound that never loaded.
    void Release();

    // Stops and rewinds to the start; not paused; state Stopped.
    void Stop();
    // Stop, and count as finished until played again (a fade-out shorter than one tick).
    void StopByFade();
    // The manager's start: from the start unless paused, looping for music or `loop`, with
    // loop points always through the loop part; state Playing.
    void Play(bool loop);
    // Stops where it stands; state Paused.
    void Pause();
    // Restarts where the buffer stands, whatever the state; state Playing. Once: plays to
    // the end (or into the loop part, with loop points). Otherwise music and sounds last
    // started looping loop again.
    void Resume(bool once);

    // Hundredths of a decibel, -10000..0; false (volume unchanged) outside that range or
    // without a buffer.
    bool SetVolume(int volume);
    // The volume read back from the buffer; -10000 without one.
    int GetVolume();
    // Milliseconds from the file's start: during the loop part the loop start is added.
    std::uint32_t GetPosition();
    // The stream's length in milliseconds; 0 without a buffer.
    float GetLength();
    // Momentary loudness: the mean absolute sample of the frame at the play cursor.
    std::uint16_t GetLevel();
    // True when played out or stopped (or StopByFade), false without a buffer or while the
    // loop part is still to come.
    bool IsFinished();

    int GetChannel() const { return m_channel; }
    // The level (0 to 1) a script gave this sound in place of its channel's, which saves keep;
    // none while it plays at its channel's. The manager's lock guards it.
    std::optional<double> GetScriptLevel() const { return m_scriptLevel; }
    void SetScriptLevel(std::optional<double> level) { m_scriptLevel = level; }
    int GetState();
    void SetState(int state);
    bool IsPaused();
    bool IsLooping();
    void SetLooping(bool looping);
    bool IsAutoRelease();
    void SetAutoRelease(bool autoRelease);
    bool HasLoopPoints();
    // True while the intro is current and the loop part waits.
    bool IsLoopPartPending();
    // True while the decode worker still has audio to decode.
    bool IsDecoding() const { return m_decoding.load(); }
    // Tests: the decode worker calls `gate` before each chunk, outside the sound's lock, so
    // that a test can hold it between chunks and count them. Set before Load.
    void SetChunkGate(std::function<void()> gate) { m_chunkGate = std::move(gate); }

private:
    // The buffer that is heard and the byte offset of its start in the file.
    struct Audible {
        Platform::SoundBuffer* buffer;
        std::uint32_t base;
    };

    // Each runs under m_lock.
    bool DecodeChunkLocked();
    void SwitchToLoopLocked(bool start);
    void StopLocked();
    Audible GetAudibleLocked() const;
    bool HasLoopPointsLocked() const { return m_loopEndBytes != 0; }
    std::uint32_t BytesPerMillisecondLocked() const;
    bool CreateBuffersLocked(Platform::SoundDevice& device, const std::string& path,
                             std::int64_t totalFrames, bool ignoreLoopPoints);
    void CloseDecoderLocked();

    void DecodeThread();
    void NotifyThread();

    const int m_channel;
    std::uint32_t m_writePosition = 0;  // in the buffer being filled
    std::thread m_decodeWorker;
    std::atomic<bool> m_stopRequested{false};
    std::uint32_t m_loopStartBytes = 0;  // 0 without loop points
    std::uint32_t m_loopEndBytes = 0;    // 0 without loop points
    bool m_paused = false;
    std::thread m_notifyWorker;
    Platform::AutoResetEvent m_notifyEvent;  // the intro buffer's stop event
    int m_state = Released;
    bool m_writingLoopBuffer = false;
    std::mutex m_lock;
    bool m_autoRelease = true;
    bool m_stoppedByFade = false;
    std::unique_ptr<Platform::SoundBuffer> m_current;
    std::unique_ptr<Platform::SoundBuffer> m_pendingLoop;  // while the intro is current
    std::unique_ptr<OggVorbis_File> m_decoder;             // owns its OggMemoryFileMediator
    Platform::SoundFormat m_format;
    bool m_looping = false;
    std::optional<double> m_scriptLevel;
    int m_decodeErrors = 0;  // in a row
    std::atomic<bool> m_decoding{false};
    std::function<void()> m_chunkGate;
};

}  // namespace Audio
