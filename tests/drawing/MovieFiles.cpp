/*
 * Builds ffmpeg command lines and runs them through the shell to make small test movies. Colour
 * pictures come from lavfi's color source in bgr24, and MakeMovie adds the output options for raw
 * BGR video in a NUT file. The alpha, sound and flash movies combine several inputs or filters.
 * The raw-stream and flash movies call RunFfmpeg directly with encoders of their own.
 */
#include "drawing/MovieFiles.h"

#include <cstdio>
#include <cstdlib>

namespace DrawingTest {

namespace {

// Masks to 24 bits and prints six upper-case hex digits, e.g. 0xC86432 gives "0xC86432", as
// lavfi's colour syntax takes it.
std::string Hex(unsigned rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", rgb & 0xFFFFFFu);
    return text;
}

// std::to_string prints the seconds with six decimals, e.g. 0.2 becomes "0.200000", which ffmpeg
// accepts as a duration.
std::string Color(const std::string& color, int width, int height, double seconds, int fps) {
    return "-f lavfi -i color=c=" + color + ":s=" + std::to_string(width) + "x" +
           std::to_string(height) + ":r=" + std::to_string(fps) + ":d=" + std::to_string(seconds) +
           ",format=bgr24";  // made as RGB: no round trip through YUV
}

bool RunFfmpeg(const std::filesystem::path& file, const std::string& arguments) {
    std::filesystem::create_directories(file.parent_path());
    // -y overwrites an existing file, and -nostdin keeps ffmpeg from reading the test's input. The
    // path is quoted for the shell so that spaces in it survive.
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" + file.string() + "'";
    // Only an exit status of 0 counts as success.
    return std::system(command.c_str()) == 0;
}

}  // namespace

bool MakeMovie(const std::filesystem::path& file, const std::string& inputs) {
    // Output options come after all inputs, so any filter in `inputs` applies before the raw bgr24
    // encoding.
    return RunFfmpeg(file, inputs + " -c:v rawvideo -pix_fmt bgr24 -f nut");
}

bool MakeColorMovie(const std::filesystem::path& file, int width, int height, unsigned rgb,
                    double seconds, int fps) {
    return MakeMovie(file, Color(Hex(rgb), width, height, seconds, fps));
}

bool MakeAlphaMovie(const std::filesystem::path& file, unsigned rgb) {
    // Input 0 is the colour picture, inputs 1 and 2 are the white and black halves. hstack joins
    // the halves into a 640x480 mask, and vstack puts the colour above it, making a 640x960
    // picture whose upper half is the frame.
    return MakeMovie(file, Color(Hex(rgb), 640, 480, 0.2, 10) + " " +
                               Color("white", 320, 480, 0.2, 10) + " " +
                               Color("black", 320, 480, 0.2, 10) +
                               " -filter_complex '[1][2]hstack[mask];[0][mask]vstack'");
}

bool MakeSoundMovie(const std::filesystem::path& file, double seconds) {
    // The blue picture and a 440 Hz sine of the same length go into one file, the sound as 16-bit
    // PCM.
    return MakeMovie(file, Color("blue", 64, 36, seconds, 20) +
                               " -f lavfi -i sine=frequency=440:sample_rate=22050:duration=" +
                               std::to_string(seconds) + " -c:a pcm_s16le");
}

bool MakeRawStreamMovie(const std::filesystem::path& file, int width, int height, double seconds) {
    // Bypasses MakeMovie: it is encoded as H.264 in yuv420p and written as a bare stream.
    return RunFfmpeg(file, "-f lavfi -i color=c=blue:s=" + std::to_string(width) + "x" +
                               std::to_string(height) + ":r=25:d=" + std::to_string(seconds) +
                               " -c:v libx264 -pix_fmt yuv420p -f h264");
}

bool MakeFlashBeepMovie(const std::filesystem::path& file, const std::string& codecs) {
    // At 30 frames a second, the drawbox window from 0.5 s to 0.59 s covers the frames at 0.5,
    // 0.533 and 0.567 s. The beep lasts 0.05 s of a 44.1 kHz stereo track.
    return RunFfmpeg(
        file,
        "-f lavfi -i color=c=0x404040:s=160x90:r=30:d=1.2 -f lavfi -i "
        "\"aevalsrc='0.5*sin(2*PI*1000*t)*between(t,0.5,0.55)':s=44100:c=stereo:d=1.2\" "
        "-vf \"drawbox=c=white:t=fill:enable='between(t,0.5,0.59)'\" -pix_fmt yuv420p -ac 2 " +
            codecs);
}

}  // namespace DrawingTest
