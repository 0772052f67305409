// Test movies, made by the ffmpeg command line from generated pictures: raw BGR frames in NUT,
// so that every texel arrives exactly as made. Each keeps to a fraction of a second.
#pragma once

#include <filesystem>
#include <string>

namespace DrawingTest {

// Writes a movie from ffmpeg input arguments (filters included); false when ffmpeg failed.
bool MakeMovie(const std::filesystem::path& file, const std::string& inputs);
// One colour (0xRRGGBB) over the whole picture.
bool MakeColorMovie(const std::filesystem::path& file, int width, int height, unsigned rgb,
                    double seconds, int fps = 20);
// An alpha-mode movie of a 640x480 frame: the upper half one colour (0xRRGGBB), the lower
// half the mask, white in its left half and black in its right half.
bool MakeAlphaMovie(const std::filesystem::path& file, unsigned rgb);
// A movie with a tone as its sound.
bool MakeSoundMovie(const std::filesystem::path& file, double seconds);
// A grey 160x90 movie at 30 frames a second, 1.2 s long, white for three frames from 0.5 s,
// and silent but for a 1 kHz beep from 0.5 s to 0.55 s; `codecs` are ffmpeg's arguments for
// the encoders, the file's extension chooses the container.
bool MakeFlashBeepMovie(const std::filesystem::path& file, const std::string& codecs);
// A bare H.264 stream of one colour at 25 frames a second: no container, so no length.
bool MakeRawStreamMovie(const std::filesystem::path& file, int width, int height, double seconds);

}  // namespace DrawingTest
