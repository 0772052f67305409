// Movie playback on FFmpeg: libavformat reads, libavcodec decodes, libswscale converts the
// pictures to BGRA and libswresample the sound to the mixer's format.
//
// Time is kept by MovieClock: the streaming thread offers it the decoded sound with its
// timestamps, and shows each picture when the clock reaches the picture's time (the
// pictures follow the sound, never the reverse).
//
// Fields are owned by the streaming thread while it runs and by the owner's thread while it
// does not; the few the owner reads or writes while it runs are atomics or sit under `lock`.
#include "platform/movie.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>
#include <vector>

#include "platform/movie_clock.h"
#include "platform/movie_driver.h"
#include "platform/sound.h"

namespace Platform {

// ---- Types -------------------------------------------------------------------------------

namespace {

struct FormatDeleter {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};
struct ResamplerDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
};

using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

constexpr std::size_t kMaxPictures = 8;   // decoded ahead of their time
constexpr double kPrerollSeconds = 0.1;   // written before the sound starts
constexpr double kPendingSeconds = 1.0;   // decoded sound waiting for room in the ring
constexpr double kLowSoundSeconds = 0.2;  // below this, pictures are decoded further ahead
constexpr double kIdleWait = MovieDriver::kStepSeconds;
// Pictures decoded after their time are dropped to catch up, but a decoder slower than the
// movie still shows one this often.
constexpr double kLongestSkip = 0.25;
constexpr double kDefaultFrameSeconds = 1.0 / 30.0;

struct Picture {
    FramePtr frame;
    double time;
};

// Converted sound, stereo, waiting for the clock to take it.
struct SoundChunk {
    double time;  // of its first frame
    std::vector<std::int16_t> values;
    std::size_t taken = 0;  // frames
};

void QuietLibraries() {
    // Failures reach the owner as one reason; FFmpeg's own lines would only repeat it.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

}  // namespace

struct MovieStream {
    // ---- Set by Open, read-only afterwards -----------------------------------------------
    std::unique_ptr<AVFormatContext, FormatDeleter> format;
    std::unique_ptr<AVCodecContext, CodecDeleter> video;
    std::unique_ptr<AVCodecContext, CodecDeleter> audio;
    int videoIndex = -1;
    int audioIndex = -1;
    bool alphaMode = false;
    int width = 0;
    int height = 0;        // the frame's
    int sourceHeight = 0;  // the picture's: twice the frame's in alpha mode
    double startTime = 0;  // of the container, taken off every timestamp
    double frameSeconds = kDefaultFrameSeconds;
    std::unique_ptr<SoundBuffer> ring;  // null: no sound
    int rate = 0;
    std::unique_ptr<MovieClock> clock;  // over the ring, made with it

    // ---- The streaming thread's (the owner's while it does not run) ---------------------
    std::unique_ptr<AVPacket, PacketDeleter> packet{av_packet_alloc()};
    FramePtr decoded{av_frame_alloc()};
    std::deque<Picture> pictures;
    std::unique_ptr<SwsContext, ScalerDeleter> scaler;
    std::unique_ptr<SwrContext, ResamplerDeleter> resampler;
    std::vector<std::uint8_t> converted;  // the whole picture in BGRA
    int convertedPitch = 0;
    std::deque<SoundChunk> pendingSound;  // converted, not yet taken by the clock
    std::size_t pendingFrames = 0;
    double nextSoundTime = 0;  // where sound without a timestamp goes
    bool demuxEnded = false;
    double skipUntil = 0;  // after a seek: what lies before is decoded but not shown
    double lastPictureEnd = 0;
    double lastShown = 0;  // the clock when the last picture went to the sink

    // ---- Shared with the owner --------------------------------------------------------
    // Guards the seek request, and the streaming thread's updates of `position` and
    // `ended`: none lands once a seek is asked for, so the owner never reads the old
    // position or end after its seek.
    std::mutex lock;
    bool seekRequested = false;
    double seekTarget = 0;
    std::atomic<bool> stopRequested{false};
    std::atomic<double> position{0};
    std::atomic<double> stopTime{0};
    std::atomic<bool> ended{false};
    std::mutex* ownerLock = nullptr;  // set while stopped
    Movie::FrameSink sink;            // set while stopped
    int volume = 0;
    std::thread thread;
    MovieDriver* driver = nullptr;  // runs the stream instead of `thread`, on its time
    bool driven = false;            // running under the driver

    // ---- Opening (owner) -----------------------------------------------------------------
    bool OpenStreams(SoundDevice* sound, std::string& error);
    std::unique_ptr<AVCodecContext, CodecDeleter> OpenDecoder(int index);

    // ---- Decoding (streaming thread) -----------------------------------------------------
    // Reads and decodes one packet; at the end of the file drains the decoders.
    void DecodeStep();
    void ReceivePictures();
    void ReceiveSound();
    void AppendSound(const AVFrame& frame, double time);
    double TimeOf(const AVFrame& frame, const AVStream& stream, double missing) const;
    void Present(const AVFrame& frame, double time);
    void Seek(double target);
    // One pass of the streaming thread's work; the seconds it then waits (0: none).
    double Step();
    void StreamLoop();
    bool WantsDecoding() const;
    // Position and end as the owner reads them; false (nothing set) once a seek is asked.
    bool Publish(double now, bool end);

    // ---- Sound and clock -----------------------------------------------------------------
    void FeedClock();
    void StartClockWhenReady();
};

// ---- Opening -----------------------------------------------------------------------------

std::unique_ptr<AVCodecContext, CodecDeleter> MovieStream::OpenDecoder(int index) {
    const AVCodecParameters* parameters = format->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) return nullptr;
    std::unique_ptr<AVCodecContext, CodecDeleter> context(avcodec_alloc_context3(codec));
    if (!context || avcodec_parameters_to_context(context.get(), parameters) < 0 ||
        avcodec_open2(context.get(), codec, nullptr) < 0)
        return nullptr;
    return context;
}

bool MovieStream::OpenStreams(SoundDevice* sound, std::string& error) {
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        error = "no stream information";
        return false;
    }
    videoIndex = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) {
        error = "no video stream";
        return false;
    }
    const AVStream& stream = *format->streams[videoIndex];
    // Sizes come from the file: checked before anything is allocated for them.
    width = stream.codecpar->width;
    sourceHeight = stream.codecpar->height;
    height = alphaMode ? sourceHeight / 2 : sourceHeight;
    if (width <= 0 || height <= 0 || width > Movie::kMaxFrameSide ||
        height > Movie::kMaxFrameSide) {
        error = "frame size " + std::to_string(width) + "x" + std::to_string(height) + " refused";
        return false;
    }
    video = OpenDecoder(videoIndex);
    if (!video) {
        error = "no decoder for the video";
        return false;
    }
    const AVRational frameRate =
        stream.avg_frame_rate.num > 0 ? stream.avg_frame_rate : stream.r_frame_rate;
    if (frameRate.num > 0 && frameRate.den > 0) frameSeconds = av_q2d(av_inv_q(frameRate));
    if (format->start_time != AV_NOPTS_VALUE)
        startTime = static_cast<double>(format->start_time) / AV_TIME_BASE;
    if (format->duration != AV_NOPTS_VALUE && format->duration > 0)
        stopTime = static_cast<double>(format->duration) / AV_TIME_BASE;
    else if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        stopTime = static_cast<double>(stream.duration) * av_q2d(stream.time_base);

    if (sound) {
        audioIndex =
            av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, videoIndex, nullptr, 0);
        if (audioIndex >= 0) audio = OpenDecoder(audioIndex);
        if (audio) {
            rate = sound->GetSampleRate();
            const auto frames = static_cast<std::size_t>(MovieClock::kRingSeconds * rate);
            ring = sound->CreateBuffer({2, rate}, frames * 4);
        }
        if (!ring) {
            audio.reset();
            audioIndex = -1;
        }
    }
    MovieClock::WallTime wall;
    if (driver) wall = [this] { return driver ? driver->Now() : MovieClock::SteadySeconds(); };
    clock = std::make_unique<MovieClock>(ring.get(), rate,
                                         sound && ring ? sound->GetLatencyFrames() : 0, wall);

    convertedPitch = (width * 4 + 63) & ~63;  // rows aligned for the converter's vector code
    converted.resize(static_cast<std::size_t>(convertedPitch) * sourceHeight + 64);

    // The first picture is decoded now: a file that gives none does not open.
    while (pictures.empty() && !demuxEnded) DecodeStep();
    if (pictures.empty()) {
        error = "no decodable picture";
        return false;
    }
    return true;
}

// ---- Decoding ----------------------------------------------------------------------------

double MovieStream::TimeOf(const AVFrame& frame, const AVStream& stream, double missing) const {
    const std::int64_t stamp =
        frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    if (stamp == AV_NOPTS_VALUE) return missing;
    return static_cast<double>(stamp) * av_q2d(stream.time_base) - startTime;
}

void MovieStream::DecodeStep() {
    if (demuxEnded) return;
    if (av_read_frame(format.get(), packet.get()) < 0) {
        // The end, or a file cut short: what the decoders hold is still shown and heard.
        demuxEnded = true;
        avcodec_send_packet(video.get(), nullptr);
        ReceivePictures();
        if (audio) {
            avcodec_send_packet(audio.get(), nullptr);
            ReceiveSound();
        }
        return;
    }
    // A packet the decoder refuses is skipped; the next key frame repairs the picture.
    if (packet->stream_index == videoIndex) {
        if (avcodec_send_packet(video.get(), packet.get()) >= 0) ReceivePictures();
    } else if (packet->stream_index == audioIndex) {
        if (avcodec_send_packet(audio.get(), packet.get()) >= 0) ReceiveSound();
    }
    av_packet_unref(packet.get());
}

void MovieStream::ReceivePictures() {
    const AVStream& stream = *format->streams[videoIndex];
    while (avcodec_receive_frame(video.get(), decoded.get()) >= 0) {
        const double time = TimeOf(*decoded, stream, lastPictureEnd);
        if (time + frameSeconds / 2 < skipUntil) {
            av_frame_unref(decoded.get());
            continue;
        }
        FramePtr frame(av_frame_alloc());
        if (!frame) return;
        av_frame_move_ref(frame.get(), decoded.get());
        lastPictureEnd = std::max(lastPictureEnd, time + frameSeconds);
        pictures.push_back({std::move(frame), time});
    }
}

void MovieStream::ReceiveSound() {
    const AVStream& stream = *format->streams[audioIndex];
    while (avcodec_receive_frame(audio.get(), decoded.get()) >= 0) {
        const double time = TimeOf(*decoded, stream, nextSoundTime);
        const double end =
            time + static_cast<double>(decoded->nb_samples) / std::max(decoded->sample_rate, 1);
        // What lies before a seek's target is dropped by the clock, which places by time.
        if (end > skipUntil) AppendSound(*decoded, time);
        nextSoundTime = end;
        av_frame_unref(decoded.get());
    }
}

void MovieStream::AppendSound(const AVFrame& frame, double time) {
    if (!resampler) {
        // Made from the first decoded frame, whose layout is always filled in.
        AVChannelLayout in{};
        if (av_channel_layout_check(&frame.ch_layout) && frame.ch_layout.nb_channels > 0)
            av_channel_layout_copy(&in, &frame.ch_layout);
        else
            av_channel_layout_default(&in, std::max(1, frame.ch_layout.nb_channels));
        AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* context = nullptr;
        const int made = swr_alloc_set_opts2(&context, &out, AV_SAMPLE_FMT_S16, rate, &in,
                                             static_cast<AVSampleFormat>(frame.format),
                                             frame.sample_rate, 0, nullptr);
        av_channel_layout_uninit(&in);
        resampler.reset(context);
        if (made < 0 || swr_init(context) < 0) {
            resampler.reset();
            return;
        }
    }
    const int capacity = swr_get_out_samples(resampler.get(), frame.nb_samples);
    if (capacity <= 0) return;
    // The converter holds back a few frames: its output starts that much before the input.
    const double held =
        static_cast<double>(swr_get_delay(resampler.get(), rate)) / std::max(rate, 1);
    SoundChunk chunk{time - held,
                     std::vector<std::int16_t>(static_cast<std::size_t>(capacity) * 2)};
    std::uint8_t* out[] = {reinterpret_cast<std::uint8_t*>(chunk.values.data())};
    const int made =
        swr_convert(resampler.get(), out, capacity,
                    const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    if (made <= 0) return;
    chunk.values.resize(static_cast<std::size_t>(made) * 2);
    pendingFrames += static_cast<std::size_t>(made);
    pendingSound.push_back(std::move(chunk));
}

void MovieStream::Present(const AVFrame& frame, double time) {
    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height,
                                      static_cast<AVPixelFormat>(frame.format), width, sourceHeight,
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler) return;
    std::uint8_t* planes[4] = {converted.data(), nullptr, nullptr, nullptr};
    int pitches[4] = {convertedPitch, 0, 0, 0};
    sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, pitches);

    const AVPixFmtDescriptor* described =
        av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    const bool sourceAlpha = described && (described->flags & AV_PIX_FMT_FLAG_ALPHA);
    if (alphaMode || sourceAlpha) {
        for (int y = 0; y < height; ++y) {
            std::uint8_t* row = converted.data() + static_cast<std::size_t>(y) * convertedPitch;
            const std::uint8_t* mask =
                alphaMode ? row + static_cast<std::size_t>(height) * convertedPitch : nullptr;
            for (int x = 0; x < width; ++x) row[4 * x + 3] = mask ? mask[4 * x + 2] : 255;
        }
    }
    if (!sink) return;
    const MovieFrame picture{converted.data(), width, height, convertedPitch, time};
    if (ownerLock) {
        std::lock_guard held(*ownerLock);
        sink(picture);
    } else {
        sink(picture);
    }
}

void MovieStream::Seek(double target) {
    const auto stamp = static_cast<std::int64_t>(std::llround((target + startTime) * AV_TIME_BASE));
    // Raw streams have no index to seek by time in: they start again from their first byte,
    // and what lies before the target is decoded and dropped.
    if (av_seek_frame(format.get(), -1, stamp, AVSEEK_FLAG_BACKWARD) < 0)
        av_seek_frame(format.get(), -1, 0, AVSEEK_FLAG_BYTE);
    avcodec_flush_buffers(video.get());
    if (audio) avcodec_flush_buffers(audio.get());
    if (resampler) swr_init(resampler.get());
    pictures.clear();
    pendingSound.clear();
    pendingFrames = 0;
    nextSoundTime = target;
    demuxEnded = false;
    skipUntil = target;
    lastPictureEnd = target;
    lastShown = target;
    ended = false;
    position = target;
    clock->Reset(target);
}

// ---- Sound and clock ---------------------------------------------------------------------

void MovieStream::FeedClock() {
    while (!pendingSound.empty()) {
        SoundChunk& chunk = pendingSound.front();
        const std::size_t left = chunk.values.size() / 2 - chunk.taken;
        const std::size_t taken =
            clock->WriteSound(chunk.time + static_cast<double>(chunk.taken) / rate,
                              chunk.values.data() + chunk.taken * 2, left);
        chunk.taken += taken;
        pendingFrames -= taken;
        if (taken < left) return;  // the ring holds enough ahead
        pendingSound.pop_front();
    }
    if (demuxEnded) clock->EndSound();
}

void MovieStream::StartClockWhenReady() {
    if (clock->IsRunning()) return;
    // Without sound arriving (a silent stretch at the start, a sound stream that decodes to
    // nothing) the pictures must not wait.
    if (!clock->IsSoundClock() || clock->GetBuffered() >= kPrerollSeconds || demuxEnded ||
        pictures.size() >= kMaxPictures || !WantsDecoding())
        clock->Start();
}

bool MovieStream::WantsDecoding() const {
    if (demuxEnded) return false;
    if (ring && pendingFrames >= static_cast<std::size_t>(kPendingSeconds * rate)) return false;
    if (pictures.size() < kMaxPictures) return true;
    // Sound running low while the pictures are far ahead in the file: read on for it.
    return clock->IsSoundClock() && clock->GetBuffered() < kLowSoundSeconds &&
           pictures.size() < 2 * kMaxPictures;
}

bool MovieStream::Publish(double now, bool end) {
    std::lock_guard held(lock);
    if (seekRequested) return false;
    if (end) {
        // Containers may give the last frame's start as their length: the end is where the
        // last frame's time runs out.
        stopTime = std::max(stopTime.load(), lastPictureEnd);
        position = stopTime.load();
        ended = true;
    } else if (!ended) {
        const double stop = stopTime;
        position = stop > 0 ? std::min(now, stop) : now;
    }
    return true;
}

// ---- The streaming thread ----------------------------------------------------------------

double MovieStream::Step() {
    {
        std::unique_lock held(lock);
        if (seekRequested) {
            seekRequested = false;
            const double target = seekTarget;
            held.unlock();
            Seek(target);
        }
    }
    FeedClock();
    StartClockWhenReady();
    const double now = clock->Now();
    if (!Publish(now, false)) return 0;

    if (!pictures.empty() && now >= pictures.front().time) {
        // Behind time (after a stall, say): a picture whose successor is already due, or
        // whose own time is over while more are coming, is skipped unconverted.
        const Picture& due = pictures.front();
        const bool successorDue = pictures.size() >= 2 && now >= pictures[1].time;
        const bool over =
            now >= due.time + frameSeconds && !demuxEnded && now - lastShown < kLongestSkip;
        if (!successorDue && !over) {
            Present(*due.frame, due.time);
            lastShown = clock->Now();
        }
        pictures.pop_front();
        return 0;
    }
    if (WantsDecoding()) {
        DecodeStep();
        return 0;
    }
    if (ended) return kIdleWait;
    if (pictures.empty() && demuxEnded && pendingSound.empty() && !clock->IsSoundClock() &&
        now >= lastPictureEnd) {
        Publish(now, true);
        return 0;
    }
    return pictures.empty() ? kIdleWait : std::clamp(pictures.front().time - now, 0.0, kIdleWait);
}

void MovieStream::StreamLoop() {
    while (!stopRequested) {
        const double wait = Step();
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    // Paused: the clock holds where it stands.
    clock->Stop();
}

// ---- Movie -------------------------------------------------------------------------------

Movie::Movie(std::unique_ptr<MovieStream> stream) : m_stream(std::move(stream)) {
    if (m_stream->driver) m_stream->driver->Opened(this);
}

Movie::~Movie() {
    Stop();
    if (m_stream->driver) m_stream->driver->Closed(this);
}

std::unique_ptr<Movie> Movie::Open(std::unique_ptr<MovieStream> stream, bool alphaMode,
                                   SoundDevice* sound, std::string& error) {
    stream->alphaMode = alphaMode;
    stream->driver = MovieDriver::GetInstalled();
    if (!stream->packet || !stream->decoded) {
        error = "out of memory";
        return nullptr;
    }
    if (!stream->OpenStreams(sound, error)) return nullptr;
    return std::unique_ptr<Movie>(new Movie(std::move(stream)));
}

std::unique_ptr<Movie> Movie::OpenFile(const std::string& native, bool alphaMode,
                                       SoundDevice* sound, std::string& error) {
    QuietLibraries();
    auto stream = std::make_unique<MovieStream>();
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, native.c_str(), nullptr, nullptr) < 0) {
        error = "cannot read the file";
        return nullptr;
    }
    stream->format.reset(context);
    return Open(std::move(stream), alphaMode, sound, error);
}

int Movie::GetWidth() const { return m_stream->width; }
int Movie::GetHeight() const { return m_stream->height; }
bool Movie::HasSound() const { return m_stream->ring != nullptr; }

void Movie::SetFrameSink(std::mutex* ownerLock, FrameSink sink) {
    if (IsRunning()) return;
    m_stream->ownerLock = ownerLock;
    m_stream->sink = std::move(sink);
}

void Movie::Run() {
    MovieStream& stream = *m_stream;
    if (IsRunning()) return;
    if (stream.driver) {
        stream.driven = true;
        stream.driver->Started(this);
        return;
    }
    stream.stopRequested = false;
    stream.thread = std::thread([&stream] { stream.StreamLoop(); });
}

void Movie::Stop() {
    MovieStream& stream = *m_stream;
    if (stream.driven) {
        stream.driven = false;
        stream.driver->Stopped(this);
        stream.clock->Stop();
        return;
    }
    if (!stream.thread.joinable()) return;
    stream.stopRequested = true;
    stream.thread.join();
}

bool Movie::IsRunning() const { return m_stream->thread.joinable() || m_stream->driven; }

void Movie::StepUntilWaiting() {
    while (m_stream->Step() == 0) {
    }
}

void Movie::DetachDriver() {
    Stop();
    m_stream->driver->Closed(this);
    m_stream->driver = nullptr;
}

double Movie::GetPosition() const { return m_stream->position; }
double Movie::GetStopTime() const { return m_stream->stopTime; }
bool Movie::IsEndOfStream() const { return m_stream->ended; }

void Movie::SetPosition(double seconds) {
    MovieStream& stream = *m_stream;
    const double stop = stream.stopTime;
    const double target = std::clamp(seconds, 0.0, stop > 0 ? stop : std::max(seconds, 0.0));
    if (!IsRunning()) {
        stream.Seek(target);
        return;
    }
    std::lock_guard held(stream.lock);
    stream.seekRequested = true;
    stream.seekTarget = target;
    stream.position = target;
    stream.ended = false;
}

bool Movie::SetVolume(int volume) {
    if (!m_stream->ring || !m_stream->ring->SetVolume(volume)) return false;
    m_stream->volume = volume;
    return true;
}

int Movie::GetVolume() const { return m_stream->volume; }

}  // namespace Platform
