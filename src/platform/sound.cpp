// The mixer: an SDL audio callback (or Render, offline) over an intrusive list of buffers.
//
// One mutex of the mixer guards the list and every buffer's fields and samples. The callback
// holds it while it mixes one device period (well under a millisecond of work); the other
// threads hold it only to copy a chunk or flip a field, so writing while playing never shows
// the mixer a half-written sample. Positions are 32.32 fixed-point frames, so resampling by
// linear interpolation accumulates no drift and a buffer at the device rate plays its
// samples unchanged.
#include "platform/sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

namespace Platform {

// ---- Events ------------------------------------------------------------------------------

void AutoResetEvent::Set() {
    // The release store pairs with the acquire exchange in Wait, so whatever the setter wrote
    // before Set is visible once Wait returns.
    m_signalled.store(1, std::memory_order_release);
    // Wakes at most one waiter; a Set with nobody waiting stays latched in the flag until the next
    // Wait consumes it.
    m_signalled.notify_one();
}

void AutoResetEvent::Wait() {
    // Takes the signal and clears it in one step: several Sets before one Wait count once, and a
    // wake that finds the flag already taken waits again.
    while (m_signalled.exchange(0, std::memory_order_acquire) == 0)
        m_signalled.wait(0, std::memory_order_relaxed);
}

// ---- State -------------------------------------------------------------------------------

namespace {

// Volumes are hundredths of a decibel, so the quietest is -100 dB; pan uses the same units as
// attenuation of the far side.
constexpr int kMinVolume = -10000;
constexpr int kMaxPan = 10000;
constexpr int kDeviceRate = 44100;  // the rate of nearly every game sound: no resampling
// Mix splits a longer request into chunks of this many stereo frames, the size of the float
// scratch.
constexpr int kScratchFrames = 1024;
constexpr int kDevicePeriod = 1024;  // frames SDL asks for at a time
// 1.0 in the 32.32 fixed point used for positions and steps.
constexpr std::uint64_t kOne = std::uint64_t{1} << 32;

// Converts hundredths of a decibel to an amplitude factor: -600 gives 10^-0.3, about 0.5; 0 gives
// 1.
float DecibelGain(int hundredths) {
    return std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f);
}

}  // namespace

// One buffer's samples and play state, linked into its mixer's list and guarded by that mixer's
// lock.
struct BufferState {
    BufferState* previous = nullptr;
    BufferState* next = nullptr;

    SoundFormat format;
    std::size_t size = 0;
    // Whole frames in size bytes; a trailing partial frame is stored but never played.
    std::uint64_t frames = 0;
    std::unique_ptr<std::int16_t[]> samples;  // (size + 1) / 2 values, zeroed
    // The buffer's rate over the device rate: a 22050 Hz buffer on a 44100 Hz device steps half a
    // frame per output frame.
    std::uint64_t step = kOne;                // source frames per device frame, 32.32

    bool playing = false;
    bool looping = false;
    std::uint64_t position = 0;  // 32.32 frames, always below frames << 32
    int volume = 0;
    int pan = 0;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    AutoResetEvent* stopEvent = nullptr;
    BufferState* follower = nullptr;
    std::uint64_t mixedPass = 0;  // the mixer pass that last mixed it

    // Pan lowers only the far side: pan 600 keeps the right at the volume gain and lowers the left
    // by a further 6 dB; pan -600 does the reverse.
    void UpdateGains() {
        const float gain = DecibelGain(volume);
        gainLeft = gain * (pan > 0 ? DecibelGain(-pan) : 1.0f);
        gainRight = gain * (pan < 0 ? DecibelGain(pan) : 1.0f);
    }

    // Mixer lock held.
    void StopAndNotify() {
        // Cleared before the event fires, and under the lock, so a thread woken by it that takes
        // the lock finds the buffer stopped.
        playing = false;
        if (stopEvent) stopEvent->Set();
    }
};

struct MixerCore {
    explicit MixerCore(int rate) : sampleRate(rate) {}

    std::mutex lock;
    const int sampleRate;
    BufferState* head = nullptr;  // guarded by lock
    // Incremented once per chunk; a follower started by a hand-over carries the current pass in
    // mixedPass, so the list walk does not mix it again.
    std::uint64_t pass = 0;       // counts mixer passes, so that no buffer is mixed twice
    // Belongs to the core so the callback never allocates; it is used only under the lock.
    float scratch[kScratchFrames * 2];

    // Pushes at the head in constant time; the caller holds the lock.
    void Link(BufferState* state) {
        state->next = head;
        if (head) head->previous = state;
        head = state;
    }

    void Unlink(BufferState* state) {
        if (state->previous)
            state->previous->next = state->next;
        else
            head = state->next;
        if (state->next) state->next->previous = state->previous;
        state->previous = state->next = nullptr;
        // Clears every leader's follower that points at the removed state, so no later hand-over
        // reaches it after it is freed.
        for (BufferState* other = head; other; other = other->next)
            if (other->follower == state) other->follower = nullptr;
    }
};

// ---- Mixing (audio thread; lock held; no allocation) -------------------------------------

namespace {

void MixBufferLocked(MixerCore& core, BufferState& buffer, float* out, int frames);

// The leader ended after `done` of `frames`: its follower takes over from the next sample.
void HandOverLocked(MixerCore& core, BufferState& leader, float* out, int frames, int done) {
    BufferState* follower = leader.follower;
    if (!follower) return;
    // The follower restarts from frame 0, looping, with the leader's volume, pan and gains.
    follower->playing = true;
    follower->looping = true;
    follower->position = 0;
    follower->volume = leader.volume;
    follower->pan = leader.pan;
    follower->gainLeft = leader.gainLeft;
    follower->gainRight = leader.gainRight;
    // Mixes the follower into the rest of this chunk, so there is no gap; it is set looping, so
    // this recursion goes only one level deep.
    MixBufferLocked(core, *follower, out + 2 * done, frames - done);
}

void MixBufferLocked(MixerCore& core, BufferState& buffer, float* out, int frames) {
    buffer.mixedPass = core.pass;
    const int channels = buffer.format.channels;
    const std::int16_t* samples = buffer.samples.get();
    // The end in 32.32; a position that reaches it has passed the last frame.
    const std::uint64_t end = buffer.frames << 32;
    std::uint64_t position = buffer.position;
    for (int i = 0; i < frames; ++i) {
        const std::uint64_t index = position >> 32;
        const std::uint64_t following =
            index + 1 < buffer.frames ? index + 1 : (buffer.looping ? 0 : index);
        // The low 32 bits as a fraction in [0,1): a position of 2.5 frames gives index 2 and
        // fraction 0.5.
        const float fraction = static_cast<float>(position & (kOne - 1)) * (1.0f / 4294967296.0f);
        const std::int16_t* a = samples + index * channels;
        const std::int16_t* b = samples + following * channels;
        const float left = a[0] + (b[0] - a[0]) * fraction;
        // Mono feeds both sides; channels past the second are ignored.
        const float right = channels > 1 ? a[1] + (b[1] - a[1]) * fraction : left;
        out[2 * i] += left * buffer.gainLeft;
        out[2 * i + 1] += right * buffer.gainRight;

        position += buffer.step;
        if (position >= end) {
            // A one-shot buffer that runs out rewinds to 0, stops, and hands the remaining frames
            // - (i + 1) of this chunk to its follower.
            if (!buffer.looping) {
                buffer.position = 0;
                buffer.StopAndNotify();
                HandOverLocked(core, buffer, out, frames, i + 1);
                return;
            }
            // Wraps by modulo: a 3-frame looping buffer at 2.75 stepping 0.5 reaches 3.25 and
            // continues at 0.25.
            position %= end;
        }
    }
    buffer.position = position;
}

void Mix(MixerCore& core, std::int16_t* out, int frames) {
    // The whole request is mixed under one lock, so writers change buffers only between calls.
    std::lock_guard lock(core.lock);
    while (frames > 0) {
        const int count = std::min(frames, kScratchFrames);
        std::fill_n(core.scratch, count * 2, 0.0f);
        // A new pass per chunk mixes each playing buffer once per chunk.
        ++core.pass;
        for (BufferState* buffer = core.head; buffer; buffer = buffer->next)
            if (buffer->playing && buffer->mixedPass != core.pass)
                MixBufferLocked(core, *buffer, core.scratch, count);
        // Rounds and saturates the float sum: two loud buffers summing to 60000 clip to 32767.
        for (int i = 0; i < count * 2; ++i)
            out[i] = static_cast<std::int16_t>(
                std::clamp(std::lrint(core.scratch[i]), long{-32768}, long{32767}));
        out += count * 2;
        frames -= count;
    }
}

void SDLCALL MixCallback(void* userdata, Uint8* stream, int length) {
    // length is in bytes, and each stereo frame of 16-bit samples is 4 bytes.
    Mix(*static_cast<MixerCore*>(userdata), reinterpret_cast<std::int16_t*>(stream), length / 4);
}

}  // namespace

// ---- Buffers -----------------------------------------------------------------------------

SoundBuffer::SoundBuffer(std::shared_ptr<MixerCore> core, std::unique_ptr<BufferState> state)
    : m_core(std::move(core)), m_state(std::move(state)) {
    // Linked at construction and unlinked only in the destructor, so the buffer stays in the list
    // for its whole life; it starts stopped.
    std::lock_guard lock(m_core->lock);
    m_core->Link(m_state.get());
}

SoundBuffer::~SoundBuffer() {
    std::lock_guard lock(m_core->lock);
    m_core->Unlink(m_state.get());
    // A buffer destroyed while playing still signals its stop event.
    if (m_state->playing) m_state->StopAndNotify();
}

const SoundFormat& SoundBuffer::GetFormat() const { return m_state->format; }
std::size_t SoundBuffer::GetSize() const { return m_state->size; }

std::size_t SoundBuffer::Write(std::size_t offset, const void* data, std::size_t count) {
    std::lock_guard lock(m_core->lock);
    // Offsets and counts are in bytes: a write running past the end is cut short, and one starting
    // at or past the end writes nothing.
    if (offset >= m_state->size) return 0;
    count = std::min(count, m_state->size - offset);
    std::memcpy(reinterpret_cast<unsigned char*>(m_state->samples.get()) + offset, data, count);
    return count;
}

std::size_t SoundBuffer::Read(std::size_t offset, void* data, std::size_t count) const {
    std::lock_guard lock(m_core->lock);
    if (offset >= m_state->size) return 0;
    count = std::min(count, m_state->size - offset);
    std::memcpy(data, reinterpret_cast<const unsigned char*>(m_state->samples.get()) + offset,
                count);
    return count;
}

void SoundBuffer::Play(bool looping) {
    std::lock_guard lock(m_core->lock);
    m_state->playing = true;
    m_state->looping = looping;
}

void SoundBuffer::Stop() {
    std::lock_guard lock(m_core->lock);
    if (m_state->playing) m_state->StopAndNotify();
}

bool SoundBuffer::IsPlaying() const {
    std::lock_guard lock(m_core->lock);
    return m_state->playing;
}

bool SoundBuffer::IsLooping() const {
    std::lock_guard lock(m_core->lock);
    return m_state->looping;
}

std::size_t SoundBuffer::GetPosition() const {
    std::lock_guard lock(m_core->lock);
    // Reports the start of the frame under the cursor, in bytes, dropping the fractional part.
    return static_cast<std::size_t>(m_state->position >> 32) * m_state->format.GetBlockAlign();
}

bool SoundBuffer::SetPosition(std::size_t offset) {
    std::lock_guard lock(m_core->lock);
    const std::uint64_t frame = offset / m_state->format.GetBlockAlign();
    // A mid-frame offset rounds down to its frame's start; any offset at or past the last frame
    // fails, except 0.
    if (offset != 0 && frame >= m_state->frames) return false;
    m_state->position = frame << 32;
    return true;
}

bool SoundBuffer::SetVolume(int volume) {
    // Only attenuation is allowed: 0 is full volume and -10000 the quietest.
    if (volume < kMinVolume || volume > 0) return false;
    std::lock_guard lock(m_core->lock);
    m_state->volume = volume;
    m_state->UpdateGains();
    return true;
}

int SoundBuffer::GetVolume() const {
    std::lock_guard lock(m_core->lock);
    return m_state->volume;
}

bool SoundBuffer::SetPan(int pan) {
    if (pan < -kMaxPan || pan > kMaxPan) return false;
    std::lock_guard lock(m_core->lock);
    m_state->pan = pan;
    m_state->UpdateGains();
    return true;
}

int SoundBuffer::GetPan() const {
    std::lock_guard lock(m_core->lock);
    return m_state->pan;
}

void SoundBuffer::SetStopEvent(AutoResetEvent* event) {
    std::lock_guard lock(m_core->lock);
    m_state->stopEvent = event;
}

bool SoundBuffer::SetFollower(SoundBuffer* follower) {
    // Both buffers must share this mixer, since the hand-over runs under this core's lock and
    // list.
    if (follower && follower->m_core != m_core) return false;
    std::lock_guard lock(m_core->lock);
    m_state->follower = follower ? follower->m_state.get() : nullptr;
    return true;
}

// ---- Device ------------------------------------------------------------------------------

SoundDevice::SoundDevice(std::shared_ptr<MixerCore> core, std::uint32_t sdlDevice)
    : m_core(std::move(core)), m_sdlDevice(sdlDevice) {}

namespace {

// The engine's debug log may not exist yet when the device opens: say it on stderr too.
std::unique_ptr<SoundDevice> Refuse(std::string& error, const char* call) {
    error = std::string(call) + " failed: " + SDL_GetError();
    std::fprintf(stderr, "%s; running without sound\n", error.c_str());
    return nullptr;
}

}  // namespace

std::unique_ptr<SoundDevice> SoundDevice::Open(std::string& error) {
    // Each successful init is paired with one SDL_QuitSubSystem, in the destructor or on the
    // failure below.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Refuse(error, "SDL_InitSubSystem(audio)");
    // SDL converts to whatever the hardware wants, so the mixer's rate is fixed before the
    // callback can first run.
    auto core = std::make_shared<MixerCore>(kDeviceRate);
    SDL_AudioSpec wanted{};
    wanted.freq = kDeviceRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kDevicePeriod;
    wanted.callback = MixCallback;
    wanted.userdata = core.get();
    // With no changes allowed, SDL converts to the hardware's format, so the mixer always runs at
    // the wanted rate and period.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (id == 0) {
        auto refused = Refuse(error, "SDL_OpenAudioDevice");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return refused;
    }
    // Unpausing lets the callback run at once; the core it uses already exists.
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<SoundDevice>(new SoundDevice(std::move(core), id));
}

// Device id 0 marks an offline device: there is no callback, Render mixes on demand, and the
// latency is reported as 0.
std::unique_ptr<SoundDevice> SoundDevice::OpenOffline(int sampleRate) {
    return std::unique_ptr<SoundDevice>(
        new SoundDevice(std::make_shared<MixerCore>(sampleRate), 0));
}

SoundDevice::~SoundDevice() {
    if (m_sdlDevice == 0) return;
    SDL_CloseAudioDevice(m_sdlDevice);  // returns once the callback has finished
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SoundDevice::GetSampleRate() const { return m_core->sampleRate; }

int SoundDevice::GetLatencyFrames() const { return m_sdlDevice == 0 ? 0 : kDevicePeriod; }

std::unique_ptr<SoundBuffer> SoundDevice::CreateBuffer(const SoundFormat& format,
                                                       std::size_t size) {
    if (format.channels < 1 || format.channels > 8) return nullptr;
    if (format.sampleRate < 1000 || format.sampleRate > 384000) return nullptr;
    // Also rejects a size too small to hold one whole frame.
    if (size > kMaxBufferBytes || size / format.GetBlockAlign() == 0) return nullptr;

    auto state = std::make_unique<BufferState>();
    // Rounds up to whole int16 values so an odd byte count fits, zero-filled as silence; nothrow
    // turns a failed allocation into a null result.
    state->samples.reset(new (std::nothrow) std::int16_t[(size + 1) / 2]());
    if (!state->samples) return nullptr;
    state->format = format;
    state->size = size;
    state->frames = size / format.GetBlockAlign();
    // The step in 32.32: 22050 shifted left by 32 and divided by 44100 is exactly 0.5.
    state->step = (static_cast<std::uint64_t>(format.sampleRate) << 32) /
                  static_cast<std::uint64_t>(m_core->sampleRate);
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(m_core, std::move(state)));
}

void SoundDevice::Render(std::int16_t* out, int frames) {
    // Does nothing for a live device, whose callback mixes on its own.
    if (m_sdlDevice == 0) Mix(*m_core, out, frames);
}

}  // namespace Platform
