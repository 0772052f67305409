// Ogg Vorbis fixtures for the sound tests and benchmarks: PCM made by the test, encoded with
// libvorbisenc, and the reference decode of what a file holds (the codec is lossy, so tests
// compare the mixer's output with this decode, not with the PCM that went in).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace AudioTest {

using Pcm = std::vector<std::int16_t>;  // interleaved frames
using Comments = std::vector<std::pair<std::string, std::string>>;

// An Ogg Vorbis file of the PCM, with the comments ("LOOPSTART", "100").
std::string EncodeOgg(const Pcm& pcm, int channels, int rate, const Comments& comments = {});
// Every sample the file decodes to, as the engine's decoder reads it.
Pcm DecodeOgg(const std::string& file);

// `frames` frames of a sine tone, its amplitude in full scale.
Pcm Tone(int frames, int channels, int rate, double frequency, double amplitude);
// Frames [from, to) of interleaved PCM.
Pcm Slice(const Pcm& pcm, int channels, std::int64_t from, std::int64_t to);
Pcm Concat(std::initializer_list<Pcm> parts);

}  // namespace AudioTest
