#include "drawing/MovieFiles.h"

#include <cstdio>
#include <cstdlib>

namespace DrawingTest {

namespace {

std::string Hex(unsigned rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", rgb & 0xFFFFFFu);
    return text;
}

std::string Color(const std::string& color, int width, int height, double seconds, int fps) {
    return "-f lavfi -i color=c=" + color + ":s=" + std::to_string(width) + "x" +
           std::to_string(height) + ":r=" + std::to_string(fps) + ":d=" + std::to_string(seconds) +
           ",format=bgr24";  // made as RGB: no round trip through YUV
}

}  // namespace

bool MakeMovie(const std::filesystem::path& file, const std::string& inputs) {
    std::filesystem::create_directories(file.parent_path());
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y " + inputs +
                                " -c:v rawvideo -pix_fmt bgr24 -f nut '" + file.string() + "'";
    return std::system(command.c_str()) == 0;
}

bool MakeColorMovie(const std::filesystem::path& file, int width, int height, unsigned rgb,
                    double seconds, int fps) {
    return MakeMovie(file, Color(Hex(rgb), width, height, seconds, fps));
}

bool MakeAlphaMovie(const std::filesystem::path& file, unsigned rgb) {
    return MakeMovie(file, Color(Hex(rgb), 640, 480, 0.2, 10) + " " +
                               Color("white", 320, 480, 0.2, 10) + " " +
                               Color("black", 320, 480, 0.2, 10) +
                               " -filter_complex '[1][2]hstack[mask];[0][mask]vstack'");
}

bool MakeSoundMovie(const std::filesystem::path& file, double seconds) {
    return MakeMovie(file, Color("blue", 64, 36, seconds, 20) +
                               " -f lavfi -i sine=frequency=440:sample_rate=22050:duration=" +
                               std::to_string(seconds) + " -c:a pcm_s16le");
}

bool MakeRawStreamMovie(const std::filesystem::path& file, int width, int height, double seconds) {
    std::filesystem::create_directories(file.parent_path());
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i color=c=blue:s=" +
        std::to_string(width) + "x" + std::to_string(height) +
        ":r=25:d=" + std::to_string(seconds) + " -c:v libx264 -pix_fmt yuv420p -f h264 '" +
        file.string() + "'";
    return std::system(command.c_str()) == 0;
}

}  // namespace DrawingTest
