// tessel_imagegen: placeholder pictures (PNG) from small text descriptions, for UI pieces,
// characters, accessories, backgrounds and event pictures.
//
//   tessel_imagegen <description.txt> <out.png>
//
// One command per line; blank lines and lines starting with "#" are skipped. Colours are
// #RRGGBB or #AARRGGBB. Later commands paint over earlier ones (straight alpha, source over).
//
//   size W H [COLOUR]                     first line: the picture, filled (default transparent)
//   rect X Y W H COLOUR                   a filled rectangle
//   frame X Y W H THICKNESS COLOUR        a rectangle's outline, inside its edges
//   ellipse X Y W H COLOUR                a filled ellipse in the box
//   gradient X Y W H FROM TO [vertical]   a linear blend, left to right (or top to bottom)
//   grid X Y CELL_W CELL_H COLUMNS ROWS COLOUR
//                                         one-pixel cell borders of a sprite sheet
//   text X Y SIZE COLOUR TEXT...          UTF-8 text, its top-left at (X, Y), SIZE pixels high
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objects/TextureBlend.h"
#include "platform/glyph.h"
#include "platform/image.h"
#include "utility/TextConversion.h"

namespace {

// Holds the canvas as one 32-bit colour per pixel in row-major order; it stays empty until Size
// succeeds, and every drawing call ends in Paint, which clips and blends.
class Picture {
public:
    // Rejects non-positive sides and sides above kMaxImageSide. The cast to size_t comes before
    // the multiplication. The fill is stored as it is, not blended, so "size 4 4" gives a
    // transparent canvas of zeros.
    bool Size(int width, int height, std::uint32_t fill) {
        if (width <= 0 || height <= 0 || width > Platform::kMaxImageSide ||
            height > Platform::kMaxImageSide)
            return false;
        m_width = width;
        m_height = height;
        m_pixels.assign(static_cast<std::size_t>(width) * height, fill);
        return true;
    }
    // Run uses this both to demand size as the first command and to refuse a second one.
    bool Empty() const { return m_pixels.empty(); }

    // Drops points outside the canvas and blends the colour over the existing pixel, so a
    // translucent colour painted twice gets stronger.
    void Paint(int x, int y, std::uint32_t colour) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        std::uint32_t& pixel = m_pixels[static_cast<std::size_t>(y) * m_width + x];
        pixel = Objects::BlendPixel(colour, pixel);
    }
    // Clamps both loops to the canvas, so a zero or negative size paints nothing; with x = -5, w =
    // 10 and width 100, only columns 0 to 4 are painted.
    void Rect(int x, int y, int w, int h, std::uint32_t colour) {
        for (int row = std::max(y, 0); row < std::min(y + h, m_height); ++row)
            for (int column = std::max(x, 0); column < std::min(x + w, m_width); ++column)
                Paint(column, row, colour);
    }
    // The side bars start below the top bar and are h - 2 * thickness high, so corners are painted
    // once. With h = 6 and thickness 2, the top covers rows y..y+1, the bottom y+4..y+5, and the
    // sides y+2..y+3.
    void Frame(int x, int y, int w, int h, int thickness, std::uint32_t colour) {
        Rect(x, y, w, thickness, colour);
        Rect(x, y + h - thickness, w, thickness, colour);
        Rect(x, y + thickness, thickness, h - 2 * thickness, colour);
        Rect(x + w - thickness, y + thickness, thickness, h - 2 * thickness, colour);
    }
    // Scales each pixel centre by the radii and paints it when it falls inside the unit circle.
    // With w = h = 4, corner pixel (0,0) gives 0.75² + 0.75² = 1.125 and is skipped, while (1,0)
    // gives 0.625 and is painted. Clipping is left to Paint.
    void Ellipse(int x, int y, int w, int h, std::uint32_t colour) {
        const double rx = w / 2.0, ry = h / 2.0;
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column) {
                const double dx = (column + 0.5 - rx) / rx, dy = (row + 0.5 - ry) / ry;
                if (dx * dx + dy * dy <= 1.0) Paint(x + column, y + row, colour);
            }
    }
    void Gradient(int x, int y, int w, int h, std::uint32_t from, std::uint32_t to, bool vertical) {
        // Dividing by span - 1 makes the last column or row reach t = 1, the `to` colour exactly.
        // The max keeps a one-pixel span from dividing by zero; it stays at `from`. With w = 5, t
        // runs 0, 0.25, 0.5, 0.75, 1.
        const int steps = std::max((vertical ? h : w) - 1, 1);
        for (int row = 0; row < h; ++row)
            for (int column = 0; column < w; ++column) {
                const double t = static_cast<double>(vertical ? row : column) / steps;
                std::uint32_t colour = 0;
                // Interpolates the four 8-bit channels separately and rounds each one; a channel
                // going from 0x00 to 0xFF at t = 0.25 gives 63.75, which rounds to 64.
                for (int shift = 0; shift < 32; shift += 8) {
                    const double a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
                    colour |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
                }
                Paint(x + column, y + row, colour);
            }
    }
    // Each cell gets its own one-pixel frame inside its box, so between neighbouring cells the two
    // borders lie side by side.
    void Grid(int x, int y, int cellWidth, int cellHeight, int columns, int rows,
              std::uint32_t colour) {
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                Frame(x + column * cellWidth, y + row * cellHeight, cellWidth, cellHeight, 1,
                      colour);
    }
    // Opens the font anew on each call at the given pixel height. It fails when the font does not
    // open or when the converted text is empty, which includes an empty TEXT. The baseline is set
    // at y plus the ascent, so y is the top of the text.
    bool Text(int x, int y, int size, std::uint32_t colour, const std::string& utf8) {
        const auto font = Platform::GlyphFont::Open(Utility::Utf8ToString("メイリオ"), size);
        const std::string text = Utility::Utf8ToString(utf8);
        if (!font || text.empty()) return false;
        font->DrawText({m_pixels.data(), m_width, m_height}, x, y + font->GetAscent(), text,
                       colour);
        return true;
    }
    bool Save(const std::string& path) const {
        // The row stride is the width times four bytes.
        return Platform::SavePng(path, m_pixels.data(), m_width, m_height, m_width * 4);
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

// Accepts only # followed by 6 or 8 hex digits in either case, shifting in 4 bits per digit. Six
// digits get an opaque alpha: "#FF8000" gives 0xFFFF8000. On failure `colour` is left unchanged.
bool ParseColour(const std::string& text, std::uint32_t& colour) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return false;
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    colour = text.size() == 7 ? 0xFF000000u | value : value;
    return true;
}

// Runs one command line; false with `error` set when it is malformed.
bool Run(Picture& picture, const std::string& line, std::string& error) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::vector<int> numbers;
    // Fills `numbers` with exactly `count` integers and fails when one is missing or not an
    // integer.
    const auto readNumbers = [&](std::size_t count) {
        numbers.assign(count, 0);
        for (int& number : numbers)
            if (!(in >> number)) return false;
        return true;
    };
    std::string colourText, secondText;
    std::uint32_t colour = 0, second = 0;
    const auto readColour = [&](std::string& text, std::uint32_t& value) {
        return static_cast<bool>(in >> text) && ParseColour(text, value);
    };
    // True exactly when the picture is empty and the command is not size (the first command is
    // missing) or when it is not empty and the command is size (size given twice).
    if (picture.Empty() != (command == "size")) {
        error = picture.Empty() ? "the first command must be size" : "size given twice";
        return false;
    }
    if (command == "size") {
        // The comma expression sets the message and then returns false.
        if (!readNumbers(2)) return error = "size W H [COLOUR]", false;
        // The fill colour is optional; without it `colour` stays 0, a fully transparent pixel.
        if (in >> colourText && !ParseColour(colourText, colour))
            return error = "bad colour", false;
        if (!picture.Size(numbers[0], numbers[1], colour)) return error = "bad size", false;
    } else if (command == "rect" || command == "ellipse") {
        if (!readNumbers(4) || !readColour(colourText, colour))
            return error = command + " X Y W H COLOUR", false;
        if (command == "rect")
            picture.Rect(numbers[0], numbers[1], numbers[2], numbers[3], colour);
        else
            picture.Ellipse(numbers[0], numbers[1], numbers[2], numbers[3], colour);
    } else if (command == "frame") {
        if (!readNumbers(5) || !readColour(colourText, colour))
            return error = "frame X Y W H THICKNESS COLOUR", false;
        picture.Frame(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], colour);
    } else if (command == "gradient") {
        if (!readNumbers(4) || !readColour(colourText, colour) || !readColour(secondText, second))
            return error = "gradient X Y W H FROM TO [vertical]", false;
        std::string direction;
        in >> direction;
        picture.Gradient(numbers[0], numbers[1], numbers[2], numbers[3], colour, second,
                         direction == "vertical");
    } else if (command == "grid") {
        if (!readNumbers(6) || !readColour(colourText, colour))
            return error = "grid X Y CELL_W CELL_H COLUMNS ROWS COLOUR", false;
        picture.Grid(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5],
                     colour);
    } else if (command == "text") {
        if (!readNumbers(3) || !readColour(colourText, colour))
            return error = "text X Y SIZE COLOUR TEXT", false;
        std::string text;
        // The rest of the line after the colour, without its leading blanks, is the text, so the
        // text may contain blanks.
        std::getline(in >> std::ws, text);
        if (!picture.Text(numbers[0], numbers[1], numbers[2], colour, text))
            return error = "no font, or text with no CP932 form", false;
    } else {
        return error = "unknown command " + command, false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(
            stderr,
            "usage: tessel_imagegen <description.txt> <out.png>\n"
            "  size W H [COLOUR] first; then rect, frame, ellipse, gradient, grid, text\n");
        // Exit code 2 reports a usage error and 1 any other failure.
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "tessel_imagegen: cannot read %s\n", argv[1]);
        return 1;
    }
    Picture picture;
    std::string line;
    // The counter also advances over skipped lines, so error messages give the line's real
    // position in the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // Leading blanks, tabs and carriage returns are ignored, so indented comments and CRLF
        // blank lines are skipped too.
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') continue;
        std::string error;
        if (!Run(picture, line, error)) {
            std::fprintf(stderr, "tessel_imagegen: %s:%d: %s\n", argv[1], number, error.c_str());
            return 1;
        }
    }
    // A description without any command leaves the picture empty, and nothing is written.
    if (picture.Empty() || !picture.Save(argv[2])) {
        std::fprintf(stderr, "tessel_imagegen: nothing written to %s\n", argv[2]);
        return 1;
    }
    return 0;
}
