#include "audio/Sound.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "audio/OggMemoryFileMediator.h"
#include "debug/DebugManager.h"
#include "setting/SettingManager.h"
#include "utility/TextConversion.h"

namespace Audio {
namespace {

// One lock of a buffer per chunk keeps the mixer's waits short.
constexpr int kChunkBytes = 10240;
// Load decodes until more than this much is buffered; the decode worker does the rest.
constexpr std::uint32_t kPreloadMilliseconds = 1000;
// A damaged stream can fail every read without ever ending: give up after this many in a row.
constexpr int kMaxDecodeErrors = 32;

const ov_callbacks kCallbacks = {OggMemoryFileMediator::Read, OggMemoryFileMediator::Seek,
                                 OggMemoryFileMediator::Close, OggMemoryFileMediator::Tell};

// A comment's value as a whole non-negative decimal number of sample frames.
std::optional<std::int64_t> ParseFrames(const char* text) {
    const std::string_view digits = Utility::TrimSpace(text);
    std::int64_t value = -1;
    const auto [rest, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || rest != digits.data() + digits.size() || value < 0)
        return std::nullopt;
    return value;
}

}  // namespace

Sound::Sound(int channel) : m_channel(channel) {}

Sound::~Sound() { Release(); }

// ---- Loading -----------------------------------------------------------------------------

bool Sound::Load(Platform::SoundDevice& device, const std::string& path, bool ignoreLoopPoints) {
    std::lock_guard lock(m_lock);
    if (m_current) return false;

    const Setting::SettingManager* settings = Setting::SettingManager::GetInstance();
    const bool packed = settings && settings->m_systemSetting.pack != 0;
    auto mediator =
        packed ? OggMemoryFileMediator::Open(path) : OggMemoryFileMediator::OpenFile(path);
    if (!mediator) return false;
    auto decoder = std::make_unique<OggVorbis_File>();
    if (ov_open_callbacks(mediator.get(), decoder.get(), nullptr, 0, kCallbacks) < 0) return false;
    mediator.release();  // the decoder's close callback deletes it
    m_decoder = std::move(decoder);

    const vorbis_info* info = ov_info(m_decoder.get(), -1);
    m_format = {info->channels, static_cast<int>(std::min<long>(info->rate, 1'000'000))};
    const std::int64_t totalFrames = ov_pcm_total(m_decoder.get(), -1);
    const auto blockAlign = static_cast<std::int64_t>(m_format.GetBlockAlign());
    if (blockAlign <= 0 || totalFrames <= 0 ||
        totalFrames >
            static_cast<std::int64_t>(Platform::SoundDevice::kMaxBufferBytes) / blockAlign) {
        Debug::DebugManager::Log("Sound: no length or too long: " + path);
        CloseDecoderLocked();
        return false;
    }

    m_writePosition = 0;
    m_writingLoopBuffer = false;
    m_decodeErrors = 0;
    m_stopRequested = false;
    if (!CreateBuffersLocked(device, path, totalFrames, ignoreLoopPoints)) {
        m_pendingLoop.reset();
        m_current.reset();
        CloseDecoderLocked();
        return false;
    }

    // Short sounds are decoded completely here and get no decode worker.
    const std::uint32_t bytesPerMillisecond = BytesPerMillisecondLocked();
    bool ended = DecodeChunkLocked();
    while (!ended) {
        if (m_writePosition / bytesPerMillisecond > kPreloadMilliseconds) {
            m_decoding = true;
            m_decodeWorker = std::thread(&Sound::DecodeThread, this);
            break;
        }
        ended = DecodeChunkLocked();
    }
    m_state = Loaded;
    return true;
}

// Reads the loop points and makes the buffers: one, or the intro and the loop part with the
// notify worker.
bool Sound::CreateBuffersLocked(Platform::SoundDevice& device, const std::string& path,
                                std::int64_t totalFrames, bool ignoreLoopPoints) {
    const std::uint32_t blockAlign = m_format.GetBlockAlign();
    m_loopStartBytes = m_loopEndBytes = 0;
    if (!ignoreLoopPoints) {
        vorbis_comment* comments = ov_comment(m_decoder.get(), -1);
        const char* startText = vorbis_comment_query(comments, "LOOPSTART", 0);
        const char* lengthText = vorbis_comment_query(comments, "LOOPLENGTH", 0);
        if (startText && lengthText) {
            const auto start = ParseFrames(startText);
            const auto length = ParseFrames(lengthText);
            if (start && length && *length > 0 && *start <= totalFrames &&
                *length <= totalFrames - *start) {
                m_loopStartBytes = static_cast<std::uint32_t>(*start * blockAlign);
                m_loopEndBytes = static_cast<std::uint32_t>((*start + *length) * blockAlign);
            } else {
                Debug::DebugManager::Log(std::string("Sound: invalid loop points (LOOPSTART=") +
                                         startText + ", LOOPLENGTH=" + lengthText +
                                         ") ignored: " + path);
            }
        }
    }

    if (!HasLoopPointsLocked()) {
        m_current =
            device.CreateBuffer(m_format, static_cast<std::size_t>(totalFrames) * blockAlign);
        return m_current != nullptr;
    }
    if (m_loopStartBytes == 0) {
        // No intro: the loop part is the whole sound, filled as the loop buffer from the start.
        m_current = device.CreateBuffer(m_format, m_loopEndBytes);
        m_writingLoopBuffer = true;
        return m_current != nullptr;
    }
    m_current = device.CreateBuffer(m_format, m_loopStartBytes);
    m_pendingLoop = device.CreateBuffer(m_format, m_loopEndBytes - m_loopStartBytes);
    if (!m_current || !m_pendingLoop) return false;
    m_current->SetFollower(m_pendingLoop.get());
    m_current->SetStopEvent(&m_notifyEvent);
    m_notifyWorker = std::thread(&Sound::NotifyThread, this);
    return true;
}

bool Sound::DecodeChunkLocked() {
    if (!m_current) return true;
    char pcm[kChunkBytes];
    int link = 0;
    const long count = ov_read(m_decoder.get(), pcm, kChunkBytes,
                               std::endian::native == std::endian::big, 2, 1, &link);
    if (count == 0) return true;
    if (count < 0) return ++m_decodeErrors >= kMaxDecodeErrors;
    m_decodeErrors = 0;
    // A chained stream whose next part has another layout cannot go into these buffers.
    if (ov_info(m_decoder.get(), -1)->channels != m_format.channels) return true;

    const auto bytes = static_cast<std::uint32_t>(count);
    if (!HasLoopPointsLocked()) {
        m_writePosition += m_current->Write(m_writePosition, pcm, bytes);
        return m_writePosition >= m_current->GetSize();
    }
    std::uint32_t done = 0;
    if (!m_writingLoopBuffer) {
        const std::uint32_t end = m_writePosition + bytes;
        const std::uint32_t split = end > m_loopStartBytes ? end - m_loopStartBytes : 0;
        // Once the intro has given way (played before it was decoded) its bytes have no home.
        if (m_pendingLoop) m_current->Write(m_writePosition, pcm, bytes - split);
        m_writePosition += bytes - split;
        if (split == 0) return false;
        done = bytes - split;
        m_writePosition = 0;
        m_writingLoopBuffer = true;
    }
    Platform::SoundBuffer* loop = m_pendingLoop ? m_pendingLoop.get() : m_current.get();
    m_writePosition += loop->Write(m_writePosition, pcm + done, bytes - done);
    // Audio after the loop end is never heard: stop decoding there.
    return m_writePosition >= loop->GetSize();
}

void Sound::DecodeThread() {
    while (!m_stopRequested) {
        if (m_chunkGate) m_chunkGate();
        std::lock_guard lock(m_lock);
        if (DecodeChunkLocked()) break;
    }
    m_decoding = false;
}

// Every stop of the intro wakes this worker, not only the first. A stop by Stop leaves the
// intro current, so that the next Play has its intro and its loop again; a pause has made
// the loop part current itself; the end of the intro makes the loop part current here.
void Sound::NotifyThread() {
    for (;;) {
        m_notifyEvent.Wait();
        std::lock_guard lock(m_lock);
        if (m_stopRequested) {
            m_state = IntroEnded;
            return;
        }
        if (!m_pendingLoop || m_state == Loaded || m_state == Stopped) continue;
        if (m_current->IsPlaying()) continue;  // a late signal of a stop, since restarted
        SwitchToLoopLocked(true);
    }
}

// The mixer has normally started the loop part already, in the sample after the intro.
void Sound::SwitchToLoopLocked(bool start) {
    m_pendingLoop->SetVolume(m_current->GetVolume());
    m_pendingLoop->SetPan(m_current->GetPan());
    if (start && !m_pendingLoop->IsPlaying()) m_pendingLoop->Play(true);
    m_current->Stop();
    m_current = std::move(m_pendingLoop);
}

void Sound::Release() {
    {
        std::lock_guard lock(m_lock);
        if (!m_current) return;
        StopLocked();
        m_stopRequested = true;
    }
    if (m_decodeWorker.joinable()) m_decodeWorker.join();
    if (m_notifyWorker.joinable()) {
        m_notifyEvent.Set();
        m_notifyWorker.join();
    }
    std::lock_guard lock(m_lock);
    m_pendingLoop.reset();
    m_current.reset();
    CloseDecoderLocked();
    m_state = Released;
}

void Sound::CloseDecoderLocked() {
    if (!m_decoder) return;
    ov_clear(m_decoder.get());
    m_decoder.reset();
}

// ---- Playback ----------------------------------------------------------------------------

void Sound::StopLocked() {
    if (!m_current) return;
    m_paused = false;
    for (Platform::SoundBuffer* buffer : {m_current.get(), m_pendingLoop.get()}) {
        if (!buffer) continue;
        buffer->Stop();
        buffer->SetPosition(0);
    }
    m_state = Stopped;
}

void Sound::Stop() {
    std::lock_guard lock(m_lock);
    StopLocked();
}

void Sound::StopByFade() {
    std::lock_guard lock(m_lock);
    if (!m_current) return;
    StopLocked();
    m_stoppedByFade = true;
}

void Sound::Play(bool loop) {
    std::lock_guard lock(m_lock);
    if (!m_current) return;
    if (!m_paused) m_current->SetPosition(0);
    m_paused = false;
    m_stoppedByFade = false;
    m_state = Playing;
    m_looping = m_channel == 0 || loop;
    m_current->Play(HasLoopPointsLocked() ? !m_pendingLoop : m_looping);
}

void Sound::Pause() {
    std::lock_guard lock(m_lock);
    if (!m_current) return;
    m_paused = true;
    m_current->Stop();
    // A pause in the intro hands over to the loop part without starting it, so the resume
    // goes on at the loop start; one after the intro's end, the loop part already playing,
    // keeps its place there.
    if (m_pendingLoop) {
        m_pendingLoop->Stop();
        SwitchToLoopLocked(false);
    }
    m_state = Paused;
}

void Sound::Resume(bool once) {
    std::lock_guard lock(m_lock);
    if (!m_current) return;
    m_paused = false;
    m_stoppedByFade = false;
    m_state = Playing;
    if (once) {
        m_looping = false;
        m_current->Play(HasLoopPointsLocked() && !m_pendingLoop);
    } else {
        m_looping = m_channel == 0 || m_looping;
        m_current->Play(!m_pendingLoop);
    }
}

// ---- Queries -----------------------------------------------------------------------------

bool Sound::SetVolume(int volume) {
    std::lock_guard lock(m_lock);
    if (!m_current || !m_current->SetVolume(volume)) return false;
    if (m_pendingLoop) m_pendingLoop->SetVolume(volume);
    return true;
}

int Sound::GetVolume() {
    std::lock_guard lock(m_lock);
    return m_current ? m_current->GetVolume() : -10000;
}

Sound::Audible Sound::GetAudibleLocked() const {
    // Between the intro's end and the switch the loop part already plays.
    if (m_pendingLoop && m_pendingLoop->IsPlaying()) return {m_pendingLoop.get(), m_loopStartBytes};
    const bool inLoop = HasLoopPointsLocked() && !m_pendingLoop;
    return {m_current.get(), inLoop ? m_loopStartBytes : 0};
}

std::uint32_t Sound::BytesPerMillisecondLocked() const {
    return static_cast<std::uint32_t>(m_format.GetBytesPerSecond() / 1000);
}

std::uint32_t Sound::GetPosition() {
    std::lock_guard lock(m_lock);
    if (!m_current) return 0;
    const Audible audible = GetAudibleLocked();
    const auto offset = static_cast<std::uint32_t>(audible.buffer->GetPosition()) + audible.base;
    const std::uint32_t divisor = BytesPerMillisecondLocked();
    return divisor ? offset / divisor : offset;
}

float Sound::GetLength() {
    std::lock_guard lock(m_lock);
    if (!m_current) return 0.0f;
    return static_cast<float>(ov_time_total(m_decoder.get(), -1) * 1000.0);
}

std::uint16_t Sound::GetLevel() {
    std::lock_guard lock(m_lock);
    if (!m_current) return 0;
    Platform::SoundBuffer* buffer = GetAudibleLocked().buffer;
    std::int16_t frame[8] = {};  // buffers hold at most eight channels
    buffer->Read(buffer->GetPosition(), frame,
                 std::min<std::size_t>(sizeof frame, m_format.GetBlockAlign()));
    // In 32 bits: two full-scale samples add up to 65536, past what 16 bits hold.
    std::int32_t sum = 0;
    for (int i = 0; i < m_format.channels; ++i)
        sum += std::abs(static_cast<std::int32_t>(frame[i]));
    return static_cast<std::uint16_t>(sum / m_format.channels);
}

bool Sound::IsFinished() {
    std::lock_guard lock(m_lock);
    if (!m_current) return false;
    if (m_stoppedByFade) return true;
    if (m_pendingLoop) return false;
    return !m_current->IsPlaying();
}

int Sound::GetState() {
    std::lock_guard lock(m_lock);
    return m_state;
}

void Sound::SetState(int state) {
    std::lock_guard lock(m_lock);
    m_state = state;
}

bool Sound::IsPaused() {
    std::lock_guard lock(m_lock);
    return m_paused;
}

bool Sound::IsLooping() {
    std::lock_guard lock(m_lock);
    return m_looping;
}

void Sound::SetLooping(bool looping) {
    std::lock_guard lock(m_lock);
    m_looping = looping;
}

bool Sound::IsAutoRelease() {
    std::lock_guard lock(m_lock);
    return m_autoRelease;
}

void Sound::SetAutoRelease(bool autoRelease) {
    std::lock_guard lock(m_lock);
    m_autoRelease = autoRelease;
}

bool Sound::HasLoopPoints() {
    std::lock_guard lock(m_lock);
    return HasLoopPointsLocked();
}

bool Sound::IsLoopPartPending() {
    std::lock_guard lock(m_lock);
    return m_pendingLoop != nullptr;
}

}  // namespace Audio
